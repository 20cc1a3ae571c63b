// Adding and merging cranes in the running game: the quay's limit, the merge of the three oldest
// cranes of a level, and the analytics event of a device's first crane of each level.

#include "persistence/LocalSave.h"
#include "port/CraneView.h"
#include "port/MsgJournal.h"
#include "port/PortFixture.h"
#include "support/TempDir.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace {

// Sends the analytics to a file in a temporary folder, from which a test reads the events back,
// and lists the quay places taken by the cranes of one level.
class CraneAddMerge : public PortFixture {
protected:
    void SetUp() override {
        PortFixture::SetUp();
        // Opened before a test calls StartGame, so that an event sent while the world is set up
        // would be seen too.
        qs::Analytics::Instance().Open(data.Path() / "analytics.jsonl");
    }
    // The arguments of every "UnlockNewCrane" event so far.
    std::vector<nlohmann::json> UnlockEvents() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(data.Path() / "analytics.jsonl");
        // The file is read from the start on each call, one JSON object to a line; a line that is
        // not valid JSON makes parse throw and fails the test.
        for (std::string line; std::getline(in, line);) {
            nlohmann::json j = nlohmann::json::parse(line);
            if (j["name"] == "UnlockNewCrane") out.push_back(j["args"]);
        }
        return out;
    }
    static std::vector<int> PlacesOfLevel(int level) {
        std::vector<int> out;
        // The places come in the order of viewList and are not sorted, so the expected lists
        // depend on that order too.
        for (const CraneView* v : cranes().viewList)
            if (v->info->Level == level) out.push_back(v->info->cranePoint->Index);
        return out;
    }

    testsupport::TempDir data;
};

} // namespace

TEST_F(CraneAddMerge, TheQuayHoldsFourteenCranes) {
    StartGame();
    // Created after StartGame, so refreshes sent during the start are not counted.
    MsgJournal refresh(SendType::RefreshBottomView);
    while (cranes().viewList.size() < 13)
        Send::SendMsg(SendType::AddCrane, {int32_t{0}});
    EXPECT_FALSE(cranes().CarCountIsMax());
    EXPECT_NE(worlds().GetCurWorldInfo()->GetCanUseCranePoint(), nullptr);
    Send::SendMsg(SendType::AddCrane, {int32_t{0}});
    EXPECT_TRUE(cranes().CarCountIsMax());
    EXPECT_EQ(worlds().GetCurWorldInfo()->GetCanUseCranePoint(), nullptr);
    // The game begins with one crane: 12 adds lead to 13, and one more fills the quay.
    EXPECT_EQ(refresh.Count(), 13u);
    std::vector<int> expected;
    for (int i = 0; i < 14; ++i)
        expected.push_back(i);
    EXPECT_EQ(PlacesOfLevel(0), expected);
}

TEST_F(CraneAddMerge, AMergeTakesTheThreeOldestCranesOfItsLevelAndTheNewCraneTakesTheLowestFreePlace) {
    // Must be stored before StartGame, which loads the cranes from it: four of level 0, then three
    // of level 2, oldest first.
    LocalSave::SetString("Crane_World0__CraneData", R"({"target":[0,0,0,0,2,2,2]})");
    StartGame();
    ASSERT_EQ(cranes().GetMergeLevel(), 0);
    CraneView* youngest = cranes().viewList[3];
    // Merge only takes the three cranes away, 7 down to 4; the crane of the next level comes with
    // MergeNewCar below.
    cranes().Merge(0);
    EXPECT_EQ(cranes().viewList.size(), 4u);
    EXPECT_EQ(cranes().viewList[0], youngest);
    EXPECT_EQ(PlacesOfLevel(0), (std::vector<int>{3}));
    EXPECT_EQ(cranes().viewPool.usingList.size(), 4u) << "the merged views went back to their pool";
    cranes().MergeNewCar(1);
    EXPECT_EQ(PlacesOfLevel(1), (std::vector<int>{0}));
    // Levels 0 and 1 have one crane each now, so level 2 is the only one left with three.
    EXPECT_EQ(cranes().GetMergeLevel(), 2);
    EXPECT_EQ(cranes().GetMaxLevel(), 2);
    Send::SendMsg(SendType::SaveGame);
    // The save follows the order of viewList and not the places: the new crane stands on place 0
    // but is written last.
    EXPECT_EQ(LocalSave::GetString("Crane_World0__CraneData", ""), R"({"target":[0,2,2,2,1]})");
}

TEST_F(CraneAddMerge, TheFirstCraneOfEachLevelOnADeviceIsReportedOnce) {
    StartGame();
    EXPECT_TRUE(UnlockEvents().empty()) << "the crane a new world starts with is not reported";
    cranes().MergeNewCar(0);
    cranes().MergeNewCar(0);
    cranes().MergeNewCar(3);
    cranes().MergeNewCar(3);
    // The event carries the level plus one, so levels 0 and 3 report 1 and 4, and their second
    // cranes add nothing.
    EXPECT_EQ(UnlockEvents(), (std::vector<nlohmann::json>{{1}, {4}}));
    // The flag turns false with the first crane of a level; a level not seen yet has no entry and
    // gives the default, true.
    EXPECT_FALSE(LocalSave::GetBool("IsNewCar_0", true));
    EXPECT_FALSE(LocalSave::GetBool("IsNewCar_3", true));
    EXPECT_TRUE(LocalSave::GetBool("IsNewCar_1", true));

    // The device has seen both levels in the other world too.
    worlds().GetWorldInfo(1)->Unlock();
    Send::SendMsg(SendType::ToWorld, {int32_t{1}});
    ASSERT_EQ(worlds().CurWorldIndex, 1);
    ASSERT_EQ(cranes().viewList.size(), 1u);
    cranes().MergeNewCar(3);
    cranes().MergeNewCar(1);
    // Level 3 is already marked as seen, so only level 1 adds an event, with the number 2.
    EXPECT_EQ(UnlockEvents(), (std::vector<nlohmann::json>{{1}, {4}, {2}}));
}
