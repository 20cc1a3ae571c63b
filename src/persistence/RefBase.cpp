/*
 * Gives record types their column accessors. The base LoadByLine copies a row into one static row,
 * and the accessors look columns up there through Cell, so they work only between that call and
 * ClearData. A missing column is logged and reads as zero, false or empty.
 */
#include "persistence/RefBase.h"

#include "engine/core/Log.h"
#include "persistence/ParseValue.h"

TableRow& RefBase::lineValue() {
    // One row for all record types, so two loads must not overlap.
    static TableRow row;
    return row;
}

void RefBase::LoadByLine(const TableRow& value, int _line) {
    lineValue() = value;
    line = _line;
}

// The pointer leads into the shared row and ends with it. Null means that the column is missing;
// an empty cell gives a valid pointer to "".
const std::string* RefBase::Cell(const std::string& key) const {
    auto it = lineValue().find(key);
    if (it == lineValue().end()) {
        qs::log::Error("表\"{}\"：第{}行第{}列数据填写错误: {}", RefTypeName(), line, key, "");
        return nullptr;
    }
    return &it->second;
}

int RefBase::GetInt(const std::string& key) const {
    const std::string* cell = Cell(key);
    if (cell == nullptr || cell->empty()) return 0;
    // Text that is not a number becomes 0 without a log line, whereas GetFloat and GetBool log it
    // through ParseValue.
    return ParseIntOr(*cell, 0);
}

std::string RefBase::GetString(const std::string& key) const {
    const std::string* cell = Cell(key);
    return cell ? *cell : std::string();
}

float RefBase::GetFloat(const std::string& key) const {
    const std::string* cell = Cell(key);
    if (cell == nullptr) return 0;
    float v = 0;
    return ParseValue(*cell, v) ? v : 0.0f;
}

bool RefBase::GetBool(const std::string& key) const {
    const std::string* cell = Cell(key);
    if (cell == nullptr) return false;
    bool v = false;
    return ParseValue(*cell, v) ? v : false;
}

std::vector<int> RefBase::GetIntList(const std::string& key) const {
    std::vector<int> out;
    const std::string* cell = Cell(key);
    if (cell == nullptr) return out;
    std::string_view rest = *cell;
    while (!rest.empty()) {
        size_t sep = rest.find_first_of(",;");
        std::string_view part = TrimWhite(rest.substr(0, sep));
        // Empty parts vanish but bad ones become 0: "1,,2" gives 1, 2 and "1,x,2" gives 1, 0, 2.
        if (!part.empty()) out.push_back(ParseIntOr(part, 0));
        if (sep == std::string_view::npos) break;
        rest.remove_prefix(sep + 1);
    }
    return out;
}

std::string TableFileName(const std::string& typeName) {
    // A name of three characters or fewer gives an empty file name.
    std::string name = typeName.size() > 3 ? typeName.substr(3) : std::string();
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}
