#pragma once
// Parser of tab-separated reference tables. Line 1 is free text, line 2 names the columns, rows
// follow from line 3. Lines are split at '\n'; empty pieces do not count as lines at all, and lines
// that are blank after trimming keep their number but are skipped.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One row: column name to the cell's trimmed text ("" for a missing cell).
using TableRow = std::map<std::string, std::string, std::less<>>;
// Rows in the order of the file, each under its first cell as written.
using TableRows = std::vector<std::pair<std::string, TableRow>>;

class D2TableMgr {
public:
    // Rows of a table text; an absent text gives no rows.
    static TableRows LoadTable(const std::string* tableText, int fieldLine, int contentLine,
                               std::string_view tableName = {});
    static TableRows LoadTableByText(std::string_view tableName, std::string_view tableText, int fieldLine,
                                     int contentLine);
};

std::string_view TrimWhite(std::string_view s);
