// Reference tables: tab-separated text parsed into rows, then into records as the game loads them (the
// number-unit table, whose columns take the integer and list readers too).

#include "FuzzInput.h"
#include "persistence/BaseRefDataMgr.h"
#include "persistence/D2TableMgr.h"
#include "persistence/RefLanguage.h"
#include "persistence/RefUnits.h"

namespace {

// A record that reads every kind of column the tables have.
class RefFuzz : public RefBase {
public:
    std::string GetFirstKeyName() const override { return "ID"; }
    void LoadByLine(const TableRow& value, int _line) override {
        RefBase::LoadByLine(value, _line);
        id = GetInt("ID");
        name = GetString("Name");
        rate = GetFloat("Rate");
        on = GetBool("On");
        list = GetIntList("List");
    }
    static constexpr const char* TYPE_NAME = "RefFuzz";

    int id = 0;
    std::string name;
    float rate = 0;
    bool on = false;
    std::vector<int> list;
};

class FuzzTables : public BaseRefDataMgr<FuzzTables> {};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quiet;
    fuzz::Input input(data, size);
    // Mostly the layout every table has (names on line 2, rows from line 3), sometimes another.
    const uint8_t layout = input.Take<uint8_t>();
    const int fieldLine = layout < 200 ? 2 : layout % 5;
    const int contentLine = layout < 200 ? 3 : layout / 5 % 6;
    const std::string text(input.Rest());

    TableRows rows = D2TableMgr::LoadTable(&text, fieldLine, contentLine, "fuzz");
    std::map<int, RefFuzz> records;
    FuzzTables::LoadByTable(records, rows);
    std::map<int, RefUnits> units;
    FuzzTables::LoadByTable(units, rows);
    std::map<std::string, RefLanguage> language;
    FuzzTables::LoadByTable(language, rows);
    return 0;
}
