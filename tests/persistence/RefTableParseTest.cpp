/*
 * Feeds table text straight to D2TableMgr and checks the rows it returns, before any typed record
 * is made of them. The numbers 2 and 3 passed to the parser are the line of the field names and
 * the first line of data, counted from 1. Rows are keyed by their first cell and flattened to
 * strings by a helper, so each case can list what it expects.
 */
#include "engine/core/Log.h"
#include "persistence/D2TableMgr.h"

#include <gtest/gtest.h>

namespace {

// Each row as "key: column=value, ..." for compact comparisons.
std::vector<std::string> Describe(const TableRows& rows) {
    // Columns come out in the order of the row's own map and not that of the text, which is why
    // Part stands before UnitsID in the expected strings.
    std::vector<std::string> out;
    for (const auto& [key, row] : rows) {
        std::string s = key + ":";
        for (const auto& [column, value] : row)
            s += " " + column + "=" + value;
        out.push_back(s);
    }
    return out;
}

using Rows = std::vector<std::string>;

} // namespace

TEST(RefTableParse, RowsAreReadFromTheThirdLineUnderTheFieldNamesOfTheSecond) {
    struct Case {
        const char* name;
        const char* text;
        Rows rows;
    };
    // Two kinds of gap are told apart here. Nothing at all between two line feeds is no line and
    // takes no number, while a line of spaces and tabs is numbered and then skipped. A short row
    // is padded, so x with one more cell gets an empty C.
    const Case cases[] = {
        {"four lines, the last ending in a carriage return",
         "desc\nUnitsID\tPart\n0\tK\n1\tM\r",
         {"0: Part=K UnitsID=0", "1: Part=M UnitsID=1"}},
        {"windows line ends",
         "desc\r\nUnitsID\tPart\r\n0\tK\r\n1\tM\r\n",
         {"0: Part=K UnitsID=0", "1: Part=M UnitsID=1"}},
        {"empty pieces are not lines",
         "\n\ndesc\n\nUnitsID\tPart\n0\tK\n\n1\tM\n\n",
         {"0: Part=K UnitsID=0", "1: Part=M UnitsID=1"}},
        {"blank lines keep their number but are skipped",
         "desc\nUnitsID\tPart\n \t \n0\tK\n",
         {"0: Part=K UnitsID=0"}},
        {"cells and field names are trimmed",
         "desc\n UnitsID \t Part\r\n0\t  K  \n",
         {"0: Part=K UnitsID=0"}},
        {"short rows fill with empty cells, extra cells are ignored",
         "desc\nA\tB\tC\nx\t1\ny\t1\t2\t3\t4\n",
         {"x: A=x B=1 C=", "y: A=y B=1 C=2"}},
        {"a one-column table takes one-cell rows",
         "desc\nName\nalpha\nbeta\n",
         {"alpha: Name=alpha", "beta: Name=beta"}},
        {"nothing after the field line", "desc\nUnitsID\tPart\n", {}},
        {"an empty text", "", {}},
    };
    for (const Case& c : cases) {
        qs::LogCapture cap;
        EXPECT_EQ(Describe(D2TableMgr::LoadTableByText("units", c.text, 2, 3)), c.rows) << c.name;
        EXPECT_EQ(cap.CountLevel(qs::LogLevel::Error), 0) << c.name;
    }
}

TEST(RefTableParse, ARowOfOneCellInAWiderTableIsSkippedWithAnError) {
    qs::LogCapture cap;
    TableRows rows = D2TableMgr::LoadTableByText("units", "desc\nUnitsID\tPart\n0\tK\n5\n1\tM\n", 2, 3);
    EXPECT_EQ(Describe(rows), (Rows{"0: Part=K UnitsID=0", "1: Part=M UnitsID=1"}));
    // Unlike a short row of two cells in a three-column table, a row of one cell is not padded but
    // dropped. The number 4 counts from the desc line.
    EXPECT_EQ(cap.Count(qs::LogLevel::Error, "这是一个空行,表:units , 行:4"), 1);
}

TEST(RefTableParse, AMissingFieldLineEndsTheParseWithAnError) {
    // The second line holds only a carriage return: it keeps its number, so the names land on line 3.
    qs::LogCapture cap;
    TableRows rows = D2TableMgr::LoadTableByText("x", "desc\n\r\nUnitsID\tPart\n0\tK\n", 2, 3);
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(cap.Count(qs::LogLevel::Error, "ParseTable fieldCnt null(fieldLine: 2), name: x"), 1);
    // One error is all: without field names the parse stops, and the lines after it are not tried
    // as rows.
    EXPECT_EQ(cap.CountLevel(qs::LogLevel::Error), 1);
}

TEST(RefTableParse, ADuplicateFirstCellIsRejectedAndTheRestLoads) {
    qs::LogCapture cap;
    TableRows rows = D2TableMgr::LoadTableByText("units", "desc\nUnitsID\tPart\n0\tK\n0\tX\n1\tM\n", 2, 3);
    // The first row with a key is kept, so 0 stays K. This is the reverse of the typed load, where
    // the later record wins, and it looks at the first cell whatever that column is called.
    EXPECT_EQ(Describe(rows), (Rows{"0: Part=K UnitsID=0", "1: Part=M UnitsID=1"}));
    EXPECT_EQ(cap.Count(qs::LogLevel::Error,
                        "ParseTable duplicate row key \"0\", table: units, line: 4; the row is skipped"),
              1);
}

TEST(RefTableParse, AnAbsentTextGivesNoRows) {
    qs::LogCapture cap;
    // A null text is taken as a table without rows and logs no error here, so reporting a missing
    // table is left to the caller.
    EXPECT_TRUE(D2TableMgr::LoadTable(nullptr, 2, 3, "units").empty());
    EXPECT_EQ(cap.CountLevel(qs::LogLevel::Error), 0);
    std::string text = "desc\nUnitsID\tPart\n3\tT\n";
    // With a real text the pointer form parses as the calls above do.
    EXPECT_EQ(Describe(D2TableMgr::LoadTable(&text, 2, 3, "units")), (Rows{"3: Part=T UnitsID=3"}));
}
