/*
 * Cuts a table text into lines and cells and builds one column-to-text map per row. LoadTable only
 * deals with an absent text; LoadTableByText does the work in one pass, so the field line must
 * come before the first content line. Bad rows are logged and left out while the rest of the table
 * still loads.
 */
#include "persistence/D2TableMgr.h"

#include "engine/core/Log.h"

#include <set>

std::string_view TrimWhite(std::string_view s) {
    auto white = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    while (!s.empty() && white(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && white(s.back()))
        s.remove_suffix(1);
    return s;
}

namespace {
// Gives at least one cell, even for a line without tabs, so cells[0] exists for the caller.
// "a\t\tb" gives three cells, the middle one empty. The views point into `line` and own nothing.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> cells;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        cells.push_back(
            line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return cells;
}
} // namespace

TableRows D2TableMgr::LoadTable(const std::string* tableText, int fieldLine, int contentLine,
                                std::string_view tableName) {
    if (tableText == nullptr) return {};
    return LoadTableByText(tableName, *tableText, fieldLine, contentLine);
}

TableRows D2TableMgr::LoadTableByText(std::string_view tableName, std::string_view tableText, int fieldLine,
                                      int contentLine) {
    TableRows rows;
    std::vector<std::string> fields;
    bool haveFields = false;
    std::set<std::string, std::less<>> keys;

    int n = 0;
    size_t start = 0;
    while (start <= tableText.size()) {
        size_t nl = tableText.find('\n', start);
        std::string_view piece =
            tableText.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // One past the size ends the loop; a text that ends in '\n' yields one last empty piece,
        // which the next check drops.
        start = nl == std::string_view::npos ? tableText.size() + 1 : nl + 1;
        if (piece.empty()) continue;
        ++n;
        // With "\r\n" line ends a blank line arrives as "\r": it is counted above and skipped
        // here.
        if (TrimWhite(piece).empty()) continue;
        if (n == fieldLine) {
            for (std::string_view cell : SplitTabs(piece))
                fields.emplace_back(TrimWhite(cell));
            haveFields = true;
            continue;
        }
        if (n < contentLine) continue;
        // Reached when the field line was blank or lies after the content line; without column
        // names no row can be built.
        if (!haveFields) {
            qs::log::Error("ParseTable fieldCnt null(fieldLine: {}), name: {}", fieldLine, tableName);
            return rows;
        }
        std::vector<std::string_view> cells = SplitTabs(piece);
        // A line without a tab counts as empty when the table has several columns, but is a normal
        // row in a table of one column.
        if (cells.size() == 1 && fields.size() > 1) {
            qs::log::Error("这是一个空行,表:{} , 行:{}", tableName, n);
            continue;
        }
        std::string key(cells[0]);
        // The first row with a key is kept. Keys are compared untrimmed, so "7" and "7 " are two
        // rows.
        if (keys.count(key) != 0) {
            qs::log::Error("ParseTable duplicate row key \"{}\", table: {}, line: {}; the row is skipped",
                           key, tableName, n);
            continue;
        }
        keys.insert(key);
        TableRow row;
        // Driven by the columns, not the cells: with three columns, "7\tcrane" gets "" for the
        // third, and cells beyond the last column are dropped.
        for (size_t i = 0; i < fields.size(); ++i)
            row[fields[i]] = i < cells.size() ? std::string(TrimWhite(cells[i])) : std::string();
        rows.emplace_back(std::move(key), std::move(row));
    }
    return rows;
}
