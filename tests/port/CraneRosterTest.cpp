// The crane roster of the current world: which level merges, the highest level, the stored list of
// levels and how a stored list is placed on the quay, and what a stored list that cannot be placed
// as it is becomes.

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "persistence/LocalSave.h"
#include "port/CraneMgr.h"
#include "port/WorldMgr.h"
#include "support/SavedStateTest.h"

#include <string>
#include <utility>
#include <vector>

using qs::LogLevel;

namespace {

// The tests use this key in both directions: to plant a stored roster for world 0 before a load,
// and to read back the exact text that a save produced.
constexpr const char* CRANE_KEY = "Crane_World0__CraneData";

// Level and crane place of every crane, in the roster's order (by level key, keys in the order they
// first appeared, each key's cranes in the order they were added).
using Placed = std::vector<std::pair<int, int>>;

// World data is loaded before any crane, because the roster places its cranes on world 0's quay
// places and UsedPlaces reads the same list.
class CraneRoster : public testsupport::SavedStateTest {
protected:
    void SetUp() override {
        SavedStateTest::SetUp();
        WorldMgr::Instance().LoadWorldData();
    }

    static CraneMgr& cranes() { return CraneMgr::Instance(); }
    // Loads the roster of world 0 from `stored` (nothing stored when empty).
    static void Load(const std::string& stored) {
        // An empty string writes nothing at all, so the load meets a missing key rather than a key
        // with empty text.
        if (!stored.empty()) LocalSave::SetString(CRANE_KEY, stored);
        cranes().LoadCraneData();
    }
    // A crane without a place is listed with place -1, so it shows up as a mismatch in the
    // comparison instead of being read through a null pointer.
    static Placed Roster() {
        Placed out;
        for (const auto& [level, list] : cranes().InfoDic())
            for (const CraneInfo* info : list)
                out.emplace_back(info->Level, info->cranePoint ? info->cranePoint->Index : -1);
        return out;
    }
    // Counts from the quay's side, independently of the roster, so a place still marked as used
    // after its crane has gone is noticed.
    static int UsedPlaces() {
        int used = 0;
        for (const auto& p : WorldMgr::Instance().GetWorldInfo(0)->cranePointList)
            used += p->IsUsing ? 1 : 0;
        return used;
    }
};

} // namespace

TEST_F(CraneRoster, TheLowestLevelWithThreeCranesMergesAndTheHighestLevelNever) {
    struct Case {
        const char* stored;
        int mergeLevel;
    };
    // The second list puts level 2 first and still expects 0: the lowest level wins, not the first
    // key. Three cranes need not stand together, as 2,0,2,0,2 shows, and nine cranes of level 8
    // give -1 because nothing lies above that level.
    const Case cases[] = {
        {R"({"target":[0,0,0,2,2,2]})", 0},
        {R"({"target":[2,2,2,0,0,0]})", 0},
        {R"({"target":[0,0,1,1,1]})", 1},
        {R"({"target":[2,0,2,0,2]})", 2},
        {R"({"target":[7,7,7]})", 7},
        {R"({"target":[8,8,8,8,8,8,8,8,8]})", -1},
        {R"({"target":[7,7,8]})", -1},
        {R"({"target":[0,0,1,1,2,2]})", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        // World, store and world data are renewed for each case, in this order. The last case
        // stores nothing, so a list left from the case before would be loaded in its place.
        ResetWorld();
        qs::PrefsStore::Instance().OpenInMemory();
        WorldMgr::Instance().LoadWorldData();
        Load(c.stored);
        EXPECT_EQ(cranes().GetMergeLevel(), c.mergeLevel) << c.stored;
        EXPECT_EQ(cranes().CanMerge(), c.mergeLevel != -1) << c.stored;
    }
}

TEST_F(CraneRoster, AMergeLeavesItsLevelKeyWhichStillCountsAsTheHighestLevel) {
    EXPECT_EQ(cranes().GetMaxLevel(), 0) << "no key at all";
    Load(R"({"target":[0,3,1,3,3]})");
    EXPECT_EQ(cranes().GetMaxLevel(), 3);
    // Merge only takes the three level-3 cranes away; the level-4 crane is not added by this call.
    // The load had given level 0 place 0, level 3 places 1 to 3 and level 1 place 4, so places 0
    // and 4 stay taken.
    cranes().Merge(3);
    EXPECT_EQ(Roster(), (Placed{{0, 0}, {1, 4}}));
    EXPECT_EQ(cranes().GetMaxLevel(), 3) << "the emptied level-3 key stays until the next load";
    EXPECT_EQ(UsedPlaces(), 2) << "merged cranes free their places";
    // The saved list has one entry per crane, so the emptied level 3 leaves no trace in it. The
    // load then builds keys for levels 0 and 1 only, and the highest level falls to 1.
    cranes().Save();
    cranes().LoadCraneData();
    EXPECT_EQ(cranes().GetMaxLevel(), 1);
}

TEST_F(CraneRoster, SaveWritesEachLevelKeyInTheOrderItFirstAppeared) {
    cranes().LoadCraneData();
    cranes().Save();
    EXPECT_EQ(LocalSave::GetString(CRANE_KEY, ""), R"({"target":[0]})")
        << "a world without a roster starts with one crane";
    // Level 1 is added before the second level 0, yet the save gives 0,0,1: the key for level 0
    // already exists from the starting crane, and the new crane joins that group.
    cranes().AddCraneInfo(1);
    cranes().AddCraneInfo(0);
    cranes().Save();
    EXPECT_EQ(LocalSave::GetString(CRANE_KEY, ""), R"({"target":[0,0,1]})");
}

TEST_F(CraneRoster, ALoadGroupsTheCranesByLevelOnTheLowestPlaces) {
    Load(R"({"target":[2,0,1,0,2]})");
    // The keys appear in the order 2, 0, 1, and places are handed out group by group, not by
    // position in the stored list. The second level-2 crane, last in the list, therefore gets
    // place 1.
    EXPECT_EQ(Roster(), (Placed{{2, 0}, {2, 1}, {0, 2}, {0, 3}, {1, 4}}));
    EXPECT_EQ(UsedPlaces(), 5);
    cranes().Save();
    EXPECT_EQ(LocalSave::GetString(CRANE_KEY, ""), R"({"target":[2,2,0,0,1]})");
}

TEST_F(CraneRoster, StoredEntriesThatCannotBePlacedAreDroppedWithOneErrorLine) {
    const std::string dropped = std::string("save: ") + CRANE_KEY + " held ";
    const std::string reason =
        " that could not be placed (a level outside 0 to 8, not a whole number, or more "
        "than 14 cranes); dropped";
    struct Case {
        const char* stored;
        Placed placed;
        // The full text of the one expected error line; empty when the load must log no error.
        std::string error;
    };
    const Placed one{{0, 0}};
    // Entries that are kept close up without gaps: in 0,9,1 the level-1 crane takes place 1, not
    // 2. When no entry survives, the roster falls back to one level-0 crane. An empty list does so
    // too, but without an error.
    const Case cases[] = {
        {R"({"target":[0,9,1]})", {{0, 0}, {1, 1}}, dropped + "1 crane entry" + reason},
        {R"({"target":[-1,3]})", {{3, 0}}, dropped + "1 crane entry" + reason},
        {R"({"target":[2.5,1,"x",1]})", {{1, 0}, {1, 1}}, dropped + "2 crane entries" + reason},
        {R"({"target":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})",
         {{0, 0},
          {0, 1},
          {0, 2},
          {0, 3},
          {0, 4},
          {0, 5},
          {0, 6},
          {0, 7},
          {0, 8},
          {0, 9},
          {0, 10},
          {0, 11},
          {0, 12},
          {0, 13}},
         dropped + "1 crane entry" + reason},
        {R"({"target":[9,-1]})", one, dropped + "2 crane entries" + reason},
        {"not json", one,
         std::string("save: ") + CRANE_KEY +
             " holds \"not json\", not a list of crane levels; starting with one crane"},
        {R"({"target":3})", one,
         std::string("save: ") + CRANE_KEY +
             " holds \"{\"target\":3}\", not a list of crane levels; starting with one crane"},
        {R"({"target":[]})", one, ""},
    };
    for (const Case& c : cases) {
        ResetWorld();
        qs::PrefsStore::Instance().OpenInMemory();
        WorldMgr::Instance().LoadWorldData();
        // The capture is opened after the renewal of world and store, so that only lines logged by
        // the load itself are counted.
        qs::LogCapture cap;
        Load(c.stored);
        EXPECT_EQ(Roster(), c.placed) << c.stored;
        if (c.error.empty()) {
            EXPECT_EQ(cap.CountLevel(LogLevel::Error), 0) << c.stored;
        } else {
            // The total shows that several bad entries share a single line, and the next check
            // that this line has exactly the expected text, with its count and its singular or
            // plural.
            EXPECT_EQ(cap.CountLevel(LogLevel::Error), 1) << c.stored;
            EXPECT_EQ(cap.Count(LogLevel::Error, c.error), 1)
                << c.stored << "\n"
                << (cap.Lines().empty() ? "" : cap.Lines()[0].text);
        }
    }
}
