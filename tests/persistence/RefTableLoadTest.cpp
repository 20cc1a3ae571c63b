/*
 * Loads reference tables through RefDataMgr's routines and checks the records that end up in the
 * static cache maps. Most tests write a small units table into a temporary content root, run the
 * load and compare the map, the log lines and the pending count. The last two use the game's own
 * tables, one for the units alone and one for the whole Init routine. Rows are first parsed and
 * then stored by their key column, so a row can be dropped at the first step or overwritten at the
 * second.
 */
#include "content/TempContentRoot.h"
#include "engine/core/Log.h"
#include "persistence/RefDataMgr.h"
#include "persistence/RefLanguage.h"
#include "persistence/RefUnits.h"
#include "scene/FoundationTest.h"

using qs::LogLevel;

namespace {

// Reduces the cache to key and Part, so that a whole load can be compared with a literal map.
std::map<int, std::string> Parts() {
    std::map<int, std::string> out;
    for (const auto& [key, record] : RefUnits::cacheMap())
        out[key] = record.Part;
    return out;
}

} // namespace

// The cache map is static and outlives a test, so it is cleared on both sides. The base fixture is
// set up first and torn down last, which keeps its scene ready around the clearing.
class RefTableLoad : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        RefUnits::cacheMap().clear();
    }
    void TearDown() override {
        RefUnits::cacheMap().clear();
        FoundationTest::TearDown();
    }

    // Runs the units load as start-up does and reports whether the routine finished in its first step.
    static bool LoadUnits() {
        // No frame is run between the start and the check, so a true result means that the load
        // finished inside Start without waiting.
        qs::RoutineHandle h = qs::RoutineRunner::Instance().Start(
            RefDataMgr::Co_LoadGeneric<int, RefUnits>(RefUnits::cacheMap()));
        return !qs::RoutineRunner::Instance().IsRunning(h);
    }
};

TEST_F(RefTableLoad, RecordsAreStoredUnderTheirKeyColumn) {
    struct Case {
        const char* name;
        const char* text;
        std::map<int, std::string> parts;
    };
    // In the case with equal keys the first cells a and b differ, so the parser keeps both rows.
    // The clash comes later, when both go under UnitsID 2 and the second replaces B with X.
    const Case cases[] = {
        {"carriage return trimmed", "desc\nUnitsID\tPart\n0\tK\n1\tM\r", {{0, "K"}, {1, "M"}}},
        {"blank line between rows", "desc\nUnitsID\tPart\n0\tK\n\n1\tM\n", {{0, "K"}, {1, "M"}}},
        {"the later of two equal keys wins", "desc\nRow\tUnitsID\tPart\na\t2\tB\nb\t2\tX\n", {{2, "X"}}},
        {"a key that is not a number is 0", "desc\nUnitsID\tPart\nabc\tK\n", {{0, "K"}}},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left, so that the comparison sees this load alone.
        RefUnits::cacheMap().clear();
        TempContentRoot content;
        content.Write("refdata/units", c.text);
        qs::LogCapture cap;
        EXPECT_TRUE(LoadUnits()) << c.name;
        EXPECT_EQ(Parts(), c.parts) << c.name;
        EXPECT_EQ(cap.CountLevel(LogLevel::Error), 0) << c.name;
        // The count is of records in the map and not of rows read: the two rows with key 2 give
        // cnt:1.
        EXPECT_EQ(
            cap.Count(LogLevel::Info, "LoadTable:<units> end !!! cnt:" + std::to_string(c.parts.size())), 1)
            << c.name;
        // The load must take back its pending count, however many rows it stored.
        EXPECT_EQ(RefDataMgr::pendings, 0) << c.name;
    }
}

TEST_F(RefTableLoad, ARowOfOneCellIsSkippedAndTheRestLoads) {
    TempContentRoot content;
    content.Write("refdata/units", "desc\nUnitsID\tPart\n0\tK\n5\n1\tM\n");
    qs::LogCapture cap;
    EXPECT_TRUE(LoadUnits());
    EXPECT_EQ(Parts(), (std::map<int, std::string>{{0, "K"}, {1, "M"}}));
    // The row number counts from the top of the text: desc is 1, the field names are 2, the row of
    // K is 3 and the lone 5 is 4.
    EXPECT_EQ(cap.Count(LogLevel::Error, "这是一个空行,表:units , 行:4"), 1);
}

TEST_F(RefTableLoad, AMissingKeyColumnIsReportedPerRowAndTheRecordGoesUnderZero) {
    TempContentRoot content;
    // The blank line does not count: rows are numbered by load order from 3.
    content.Write("refdata/units", "desc\nName\tPart\na\tK\n\nb\tM\n");
    qs::LogCapture cap;
    EXPECT_TRUE(LoadUnits());
    // Both rows fall back to key 0, so the second replaces the first and only M is left.
    EXPECT_EQ(Parts(), (std::map<int, std::string>{{0, "M"}}));
    EXPECT_EQ(cap.Count(LogLevel::Error, "表\"RefUnits\"：第3行第UnitsID列数据填写错误: "), 1);
    EXPECT_EQ(cap.Count(LogLevel::Error, "表\"RefUnits\"：第4行第UnitsID列数据填写错误: "), 1);
    EXPECT_EQ(cap.CountLevel(LogLevel::Error), 2);
    // The surviving record carries the number of its own row, 4, and not that of the row it
    // replaced.
    EXPECT_EQ(RefUnits::GetRef(0)->line, 4);
}

// The content root is left without the table. The load logs the failure but still ends, reports
// zero records and leaves no routine or pending count behind.
TEST_F(RefTableLoad, AMissingTableFinishesTheLoadWithNothing) {
    TempContentRoot content;
    qs::LogCapture cap;
    EXPECT_TRUE(LoadUnits());
    EXPECT_TRUE(RefUnits::cacheMap().empty());
    EXPECT_EQ(cap.Count(LogLevel::Error, "Failed Load_RefData from refdata/units"), 1);
    EXPECT_EQ(cap.Count(LogLevel::Info, "LoadTable:<units> end !!! cnt:0"), 1);
    EXPECT_EQ(RefDataMgr::pendings, 0);
    EXPECT_EQ(qs::RoutineRunner::Instance().RunningCount(), 0u);
}

TEST_F(RefTableLoad, GetRefOfAnAbsentKeyLogsAndGivesNothing) {
    TempContentRoot content;
    content.Write("refdata/units", "desc\nUnitsID\tPart\n0\tK\n");
    LoadUnits();
    // The capture starts after the load, so the errors counted here come from the lookups.
    qs::LogCapture cap;
    ASSERT_NE(RefUnits::GetRef(0), nullptr);
    EXPECT_EQ(RefUnits::GetRef(0)->Part, "K");
    EXPECT_EQ(cap.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(RefUnits::GetRef(7), nullptr);
    EXPECT_EQ(cap.Count(LogLevel::Error, "error RefUnits key:7"), 1);
}

TEST_F(RefTableLoad, TheGamesUnitsTableLoadsCleanly) {
    qs::LogCapture cap;
    EXPECT_TRUE(LoadUnits());
    EXPECT_EQ(cap.CountLevel(LogLevel::Error), 0);
    const auto& map = RefUnits::cacheMap();
    ASSERT_GE(map.size(), 20u);
    // Keys must run from 0 without gaps. The count is asserted first because at() throws on an
    // absent key.
    for (int i = 0; i < static_cast<int>(map.size()); ++i) {
        ASSERT_EQ(map.count(i), 1u) << "no row " << i;
        EXPECT_EQ(map.at(i).UnitsID, i);
        EXPECT_FALSE(map.at(i).Part.empty()) << "row " << i;
    }
    const std::pair<int, const char*> first[] = {{0, "K"},  {1, "M"},  {2, "B"}, {3, "T"},
                                                 {4, "aa"}, {5, "ab"}, {6, "ac"}};
    for (auto [id, part] : first)
        EXPECT_EQ(map.at(id).Part, part) << id;
    EXPECT_EQ(cap.Count(LogLevel::Info, "LoadTable:<units> end !!! cnt:" + std::to_string(map.size())), 1);
}

TEST_F(RefTableLoad, RefDataMgrInitIsARoutineThatLoadsEveryTable) {
    qs::LogCapture cap;
    qs::RoutineHandle h = qs::RoutineRunner::Instance().Start(RefDataMgr::Instance().Init());
    // Init is given one frame to finish, where the single table load above needs none.
    Frames(1);
    EXPECT_FALSE(qs::RoutineRunner::Instance().IsRunning(h));
    EXPECT_EQ(qs::RoutineRunner::Instance().RunningCount(), 0u);
    EXPECT_EQ(RefUnits::GetRef(3)->Part, "T");

    std::vector<std::string> info;
    for (const auto& line : cap.Lines())
        if (line.level == LogLevel::Info) info.push_back(line.text);
    // Exactly four info lines in this order show that the units are loaded before the language
    // table, and that both are done before Init reports its end.
    ASSERT_EQ(info.size(), 4u);
    EXPECT_EQ(info[0], "RefDataMgr Init Start!!!");
    EXPECT_EQ(info[1], "LoadTable:<units> end !!! cnt:" + std::to_string(RefUnits::cacheMap().size()));
    EXPECT_EQ(info[2], "LoadTable:<language> end !!! cnt:" + std::to_string(RefLanguage::cacheMap().size()));
    EXPECT_GT(RefLanguage::cacheMap().size(), 30u);
    EXPECT_EQ(info[3], "RefDataMgr Init End!!!");
    EXPECT_EQ(cap.CountLevel(LogLevel::Error), 0);
}
