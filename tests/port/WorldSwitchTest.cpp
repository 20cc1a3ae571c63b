// The worlds: which scenes a launch makes, selling, the income a world pays while another is current,
// and a change of world, which saves the roster left and builds the one entered.

#include "economy/CurrencyMgr.h"
#include "economy/UpgradeMgr.h"
#include "frame/Send.h"
#include "persistence/LocalSave.h"
#include "port/CraneView.h"
#include "port/LevelMgr.h"
#include "port/MsgJournal.h"
#include "port/PortFixture.h"
#include "port/ShipView.h"

namespace {

// Gives the tests a look at what a player would see and at the order of messages across types. The
// game itself is started by each test, not by the fixture, so a test can put values into the store
// first.
class Worlds : public PortFixture {
protected:
    // A world without a view makes at() throw, so ask only for indexes below viewList.size(). A
    // view whose object is gone counts as not shown.
    static bool Shown(int world) {
        qs::GameObject* go = worlds().viewList.at(static_cast<size_t>(world))->ItemGO.Get();
        return go != nullptr && go->activeSelf();
    }
    // The order in which the given messages were sent.
    struct Order {
        // All three handlers append to this one list, which is what shows their order relative to
        // each other; a journal per message type would not.
        std::vector<std::string> sent;
        void Money(MsgArgs) { sent.push_back("WorldMoneyChange"); }
        void Effect(MsgArgs) { sent.push_back("ShowContainerEffect"); }
        void Clear(MsgArgs) { sent.push_back("ClearAllContainer"); }
    };
};

} // namespace

// Both worlds have an entry in infoList from the start, but only an unlocked one gets a view, so
// the two lists differ in length: 2 against 1.
TEST_F(Worlds, AFreshLaunchShowsTheFirstWorldOnly) {
    StartGame();
    EXPECT_EQ(worlds().CurWorldIndex, 0);
    ASSERT_EQ(worlds().infoList.size(), 2u);
    EXPECT_TRUE(worlds().infoList[0]->IsUnlock);
    EXPECT_FALSE(worlds().infoList[1]->IsUnlock);
    EXPECT_TRUE(LocalSave::GetBool("World0__Unlock", false));
    EXPECT_EQ(worlds().viewList.size(), 1u) << "the locked world's scene is not made";
    EXPECT_TRUE(Shown(0));
    EXPECT_EQ(worlds().Money(), 0);
    // 2 is one past the last world and -1 is below the first; both give null.
    EXPECT_EQ(worlds().GetWorldInfo(2), nullptr);
    EXPECT_EQ(worlds().GetWorldInfo(-1), nullptr);
    EXPECT_EQ(worlds().GetCurWorldView()->cranePointList.size(), 14u);
}

TEST_F(Worlds, ABoughtWorldIsMadeAtLaunchAndHidden) {
    // The flag has to be in the store before StartGame, which decides there which scenes to make.
    LocalSave::SetBool("World1__Unlock", true);
    StartGame();
    ASSERT_EQ(worlds().viewList.size(), 2u);
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
}

TEST_F(Worlds, SellingNothingStillAnnouncesItAll) {
    StartGame();
    cranes().ClearAllData();
    Order order;
    Send::RegisterMsg(SendType::WorldMoneyChange, BroadcastCallBack::Of<&Order::Money>(&order));
    Send::RegisterMsg(SendType::ShowContainerEffect, BroadcastCallBack::Of<&Order::Effect>(&order));
    Send::RegisterMsg(SendType::ClearAllContainer, BroadcastCallBack::Of<&Order::Clear>(&order));
    MsgJournal gold(SendType::GoldChange);
    worlds().CollectMoney();
    EXPECT_EQ(order.sent,
              (std::vector<std::string>{"WorldMoneyChange", "ShowContainerEffect", "ClearAllContainer"}));
    ASSERT_EQ(gold.Count(), 1u);
    EXPECT_EQ(gold.Last(), (std::vector<MsgValue>{0.0, 150.0}));
    // The callbacks hold the address of the local order, so they must be gone before it leaves
    // scope, or a later message would reach a dead object.
    Send::UnregisterMsg(SendType::WorldMoneyChange, BroadcastCallBack::Of<&Order::Money>(&order));
    Send::UnregisterMsg(SendType::ShowContainerEffect, BroadcastCallBack::Of<&Order::Effect>(&order));
    Send::UnregisterMsg(SendType::ClearAllContainer, BroadcastCallBack::Of<&Order::Clear>(&order));
}

TEST_F(Worlds, AWorldThatIsNotCurrentPaysItsIncomeAboutOnceASecond) {
    StartGame();
    cranes().ClearAllData();
    worlds().GetWorldInfo(1)->PersecondIncome = 5;
    MsgJournal money(SendType::WorldMoneyChange);
    RunFor(10);
    EXPECT_GE(money.Count(), 9u) << "the locked world pays too";
    EXPECT_LE(money.Count(), 10u);
    // Ties the money to the number of announcements instead of to the clock: 9 payments must give
    // 45 and 10 must give 50.
    EXPECT_DOUBLE_EQ(worlds().Money(), 5.0 * static_cast<double>(money.Count()));
    double paid = worlds().Money();

    // Setting the index directly swaps which world is current without the saving and building that
    // a ToWorld message brings.
    worlds().CurWorldIndex = 1;
    worlds().GetWorldInfo(0)->PersecondIncome = 0;
    money.Clear();
    // The extra 0.1 puts the end clear of the third second, so the count can be exact here.
    RunFor(3.1);
    EXPECT_EQ(money.Count(), 3u) << "a world paying nothing still announces it";
    EXPECT_DOUBLE_EQ(worlds().Money(), paid);
}

TEST_F(Worlds, EnteringAnotherWorldSavesTheRosterLeftAndBuildsTheOneEntered) {
    StartGame();
    cranes().MergeNewCar(0);
    cranes().MergeNewCar(2);
    worlds().AddMoney(33);
    // Taken before the switch, to compare with what world 0 holds once it is no longer current.
    double incomeOfFirst = worlds().GetWorldInfo(0)->PersecondIncome;
    worlds().GetWorldInfo(1)->Unlock();
    Send::SendMsg(SendType::ToWorld, {int32_t{1}});

    // The starting crane of level 0 comes first, then the two merged ones of levels 0 and 2.
    EXPECT_EQ(LocalSave::GetString("Crane_World0__CraneData", ""), R"({"target":[0,0,2]})");
    EXPECT_EQ(worlds().CurWorldIndex, 1);
    ASSERT_EQ(worlds().viewList.size(), 2u);
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));
    ASSERT_EQ(cranes().viewList.size(), 1u) << "a new world starts with one crane";
    EXPECT_EQ(cranes().viewList[0]->ItemGO.Get()->transform().parent(),
              worlds().GetCurWorldView()->CraneRoot);
    // About 1.67 a second. The 10.0 matters: 10 / 6 in integers would be 1.
    EXPECT_DOUBLE_EQ(worlds().GetWorldInfo(1)->PersecondIncome, 10.0 / 6)
        << "level 0 earns 10 in the second world";
    EXPECT_DOUBLE_EQ(worlds().GetWorldInfo(0)->PersecondIncome, incomeOfFirst)
        << "kept from when it was current";
    ASSERT_EQ(ships().viewList.size(), 10u);
    EXPECT_EQ(ships().viewList[0]->PosX(), -40);
    EXPECT_EQ(ships().viewList[0]->ItemGO.Get()->transform().parent(), worlds().GetCurWorldView()->ShipRoot);
    EXPECT_EQ(worlds().Money(), 33) << "the uncollected money carries over";
    EXPECT_EQ(UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::AddCrane)->GetCost(), 100);

    Send::SendMsg(SendType::ToWorld, {int32_t{0}});
    // Each world's roster has a key of its own, so leaving world 1 does not overwrite the three
    // cranes stored for world 0.
    EXPECT_EQ(LocalSave::GetString("Crane_World1__CraneData", ""), R"({"target":[0]})");
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
    std::vector<int> levels;
    for (const CraneView* v : cranes().viewList)
        levels.push_back(v->info->Level);
    EXPECT_EQ(levels, (std::vector<int>{0, 0, 2}));
    // Had world 1's crane stayed in use, this would be 3 + 1 = 4.
    EXPECT_EQ(cranes().viewPool.usingList.size(), 3u) << "the left world's cranes went back to their pool";
}

// A level out of range is reset to 1, not lowered to the nearest valid one: 4, the first value too
// high, gives 1, while 3 is kept.
TEST_F(Worlds, AStoredEnvironmentLevelAboveThreeReadsAsOne) {
    struct Case {
        int stored;
        int level;
    };
    for (const Case c : {Case{7, 1}, Case{3, 3}, Case{4, 1}}) {
        Clean();
        // Every case needs an empty store, or the level written back by the case before would
        // still be there. The new level must be set before StartGame reads it.
        qs::PrefsStore::Instance().Close();
        qs::PrefsStore::Instance().OpenInMemory();
        LocalSave::SetInt("LEVEL", c.stored);
        StartGame();
        EXPECT_EQ(LevelMgr::Instance().Level(), c.level) << c.stored;
        // The corrected level is also written back to the store; the default 0 would give away a
        // missing key.
        EXPECT_EQ(LocalSave::GetInt("LEVEL", 0), c.level) << c.stored;
        EXPECT_EQ(LocalSave::GetInt("LogLevel", 0), 1);
    }
}
