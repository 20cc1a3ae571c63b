// Minutes of busy play (adds, merges mid-work, sales, world changes): every container in use is on a
// ship, on a truck or on its way to a hook, and every crane has its own truck.

#include "AllocCounter.h"
#include "assets/AssetMgr.h"
#include "assets/ObjectPool.h"
#include "boosts/FlyRewardMgr.h"
#include "economy/GainCoinCtrl.h"
#include "economy/MoneyFxMgr.h"
#include "engine/anim/Clip.h"
#include "engine/core/Log.h"
#include "frame/Send.h"
#include "persistence/LocalSave.h"
#include "port/Container.h"
#include "port/ContainerMgr.h"
#include "port/ContainerPoint.h"
#include "port/CraneView.h"
#include "port/PortFixture.h"
#include "port/ShipView.h"
#include "port/TruckMgr.h"
#include "port/TruckView.h"
#include "ui/framework/UIRootTwoD.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using qs::LogLevel;

namespace {

class PortPools : public PortFixture {
protected:
    static size_t Accounted() {
        size_t n = 0;
        for (const ShipView* ship : ships().viewList)
            n += ship->containerList.size();
        for (const CraneView* crane : cranes().viewList) {
            n += crane->truck->containerList.size();
            n += crane->getContainer != nullptr ? 1 : 0;
        }
        return n;
    }
    static void ExpectConsistent(const char* when) {
        EXPECT_EQ(ContainerMgr::Instance().containerPool.usingList.size(), Accounted()) << when;
        std::set<const TruckView*> trucks;
        for (const CraneView* crane : cranes().viewList) {
            ASSERT_NE(crane->truck, nullptr) << when;
            EXPECT_EQ(crane->truck->craneView, crane) << when;
            trucks.insert(crane->truck);
            EXPECT_GE(crane->containerCount, 1) << when;
            EXPECT_LE(crane->containerCount + crane->prepareAddCount, 3) << when;
        }
        EXPECT_EQ(trucks.size(), cranes().viewList.size()) << when;
        EXPECT_EQ(TruckMgr::Instance().viewPool.usingList.size(), cranes().viewList.size()) << when;
        EXPECT_EQ(ships().viewList.size(), 10u) << when;
    }
};

} // namespace

TEST_F(PortPools, BusyPlayLosesAndLeaksNoContainer) {
    StartGame();
    qs::LogCapture cap;
    worlds().GetWorldInfo(1)->Unlock();
    Send::SendMsg(SendType::OpenBoost);
    for (int round = 0; round < 40; ++round) {
        if (!cranes().CarCountIsMax()) Send::SendMsg(SendType::AddCrane, {int32_t{0}});
        // Odd steps in frames, so that merges and sales fall at every point of the cranes' cycles.
        RunFor(1.3 + 0.17 * (round % 7));
        ExpectConsistent("after play");
        int level = cranes().GetMergeLevel();
        if (level != -1) {
            cranes().Merge(level);
            cranes().MergeNewCar(level + 1);
            ExpectConsistent("after a merge");
        }
        if (round % 5 == 4) worlds().CollectMoney();
        if (round % 13 == 12) Send::SendMsg(SendType::ToWorld, {int32_t{(worlds().CurWorldIndex + 1) % 2}});
        if (round % 3 == 0) Send::SendMsg(SendType::OpenClick);
        ExpectConsistent("after a sale or a change of world");
    }
    EXPECT_GT(cranes().GetMaxLevel(), 1);
    EXPECT_EQ(cap.CountLevel(LogLevel::Error), 0) << (cap.Lines().empty() ? "" : cap.Lines().back().text);
    EXPECT_EQ(cap.CountLevel(LogLevel::Warning), 0) << (cap.Lines().empty() ? "" : cap.Lines().back().text);
}

namespace {

// Ships of model `n` that exist: those in the line and those waiting in the pool.
int ShipsOfModel(int n) {
    int count = 0;
    for (const ShipView* ship : ShipMgr::Instance().viewList)
        count += ship->model == n ? 1 : 0;
    const std::string key = "ship_0" + std::to_string(n) + "(Clone)";
    auto idle = ObjectPool::Instance().poolDic.find(key);
    if (idle != ObjectPool::Instance().poolDic.end())
        for (const auto& ref : idle->second)
            count += ref.Get() != nullptr ? 1 : 0;
    return count;
}

} // namespace

// The models are drawn at random, so any model may fill the whole line: each pickable one is made
// ahead as often as the line holds ships, and none is made in play. The start makes only the line's
// ships; the rest follow in the first frames of play.
TEST_F(PortPools, EveryPickableShipModelIsMadeAheadForAWholeLineAndNoneAfter) {
    struct Case {
        const char* cranes;
        int models;
    };
    for (const Case& c : {Case{R"({"target":[0]})", 2}, Case{R"({"target":[4,4,1]})", ShipMgr::SHIP_TYPE}}) {
        SCOPED_TRACE(c.cranes);
        // Each case starts from a fresh game.
        TearDown();
        SetUp();
        LocalSave::SetString("Crane_World0__CraneData", c.cranes);
        StartGame();
        ASSERT_EQ(ships().PickableModels(), c.models);
        int made = 0;
        for (int n = 1; n <= ShipMgr::SHIP_TYPE; ++n)
            made += ShipsOfModel(n);
        EXPECT_EQ(made, ShipMgr::SHIP_MAX_COUNT) << "ships made by the start";
        RunFor(1);
        for (int n = 1; n <= ShipMgr::SHIP_TYPE; ++n)
            EXPECT_EQ(ShipsOfModel(n), n <= c.models ? ShipMgr::SHIP_MAX_COUNT : 0) << "model " << n;
        const std::vector<ShipView*> first = ships().viewList;
        Send::SendMsg(SendType::OpenBoost);
        for (int i = 0; i < 12 && ships().viewList.front() == first.front(); ++i)
            RunFor(10);
        EXPECT_NE(ships().viewList.front(), first.front()) << "ships left the line";
        RunFor(60);
        for (int n = 1; n <= ShipMgr::SHIP_TYPE; ++n)
            EXPECT_EQ(ShipsOfModel(n), n <= c.models ? ShipMgr::SHIP_MAX_COUNT : 0) << "model " << n << " after play";
    }
}

namespace {

// What the pools of the busiest port hold: every scene object and model made, in use or idle.
struct Made {
    int containerObjects = 0;
    size_t containerModels = 0;
    size_t texts = 0;
    size_t coins = 0;
    friend bool operator==(const Made&, const Made&) = default;
};

Made MadeNow() {
    const ContainerMgr& containers = ContainerMgr::Instance();
    const auto& idle = ObjectPool::Instance().poolDic;
    const auto coins = idle.find(std::string_view("FxFly(Clone)"));
    const auto& texts = MoneyFxMgr::Instance().earnTextPool;
    size_t flying = 0;
    const qs::Transform* panel = UIRootTwoD::Instance()->Panel(WindowType::System);
    for (int i = 0; i < panel->childCount(); ++i)
        if (panel->GetChild(i)->gameObject().activeSelf())
            flying += panel->GetChild(i)->gameObject().GetComponent<FxCoinProxy>() != nullptr ? 1 : 0;
    return {containers.MadeOfLevel(CraneMgr::MAX_LEVEL),
            containers.containerPool.usingList.size() + containers.containerPool.waitList.size(),
            texts.usingList.size() + texts.waitList.size(),
            flying + (coins != idle.end() ? coins->second.size() : 0)};
}

} // namespace

// The busiest port (fourteen cranes of the top level, both boosts) makes its containers, income texts
// and flying coins ahead, as many as the rules let be in play at once, and long play, first without
// sales so that the ships fill up, then selling every ten seconds, never makes another.
TEST_F(PortPools, TheBusiestPortMakesAheadWhatTheRulesBoundAndPlayNeverMakesMore) {
    LocalSave::SetInt("World1__Unlock", 1);
    LocalSave::SetString("Crane_World1__CraneData", R"({"target":[8,8,8,8,8,8,8,8,8,8,8,8,8,8]})");
    LocalSave::SetInt("IsFirstShip", 0);
    StartGame();
    Send::SendMsg(SendType::ToWorld, {int32_t{1}});
    ASSERT_EQ(cranes().viewList.size(), size_t{CraneMgr::MAX_COUNT});
    ASSERT_EQ(ships().PickableModels(), ShipMgr::SHIP_TYPE);
    // Coins are made at the first burst, the first sale of containers.
    Send::SendMsg(SendType::OpenBoost);
    RunFor(5);

    // The line's ten ships may all be of the model with the most deck slots, each slot a full stack;
    // each crane has a truck load and one container on its way to the hook.
    int deckSlots = 0;
    for (int n = 1; n <= ShipMgr::SHIP_TYPE; ++n) {
        auto idle = ObjectPool::Instance().poolDic.find("ship_0" + std::to_string(n) + "(Clone)");
        ASSERT_NE(idle, ObjectPool::Instance().poolDic.end());
        ASSERT_FALSE(idle->second.empty());
        deckSlots = std::max(deckSlots, ShipView::SlotCount(*idle->second.front().Get()));
    }
    EXPECT_EQ(ships().maxSlots, deckSlots) << "deck slots read from the templates";
    const int containerBound = ShipMgr::SHIP_MAX_COUNT * deckSlots * ContainerPoint::MAX_COUNT +
                               CraneMgr::MAX_COUNT * (TruckView::LOAD + 1);
    // A crane of the top level lands a container at most once per get and put at its clips' speed
    // under both boosts; each text lives its clip's length.
    const auto get = AssetMgr::Instance().GetAnimClip("AnimationClip", "crane_09_Get");
    const auto put = AssetMgr::Instance().GetAnimClip("AnimationClip", "crane_09_Put");
    ASSERT_TRUE(get && put);
    const float cycle = (get->length + put->length) /
                        (cranes().viewList.front()->baseSpeed * FlyRewardMgr::MAX_SPEED_MULTIPLIER);
    const auto text = AssetMgr::Instance().GetAnimClip("AnimationClip", "Energy_text_Show");
    ASSERT_TRUE(text);
    EXPECT_FLOAT_EQ(text->length, ShowEarnProxy::SHOW_SECONDS);
    const int textBound = CraneMgr::MAX_COUNT * MoneyFxMgr::CraneTextBound(cycle);

    ASSERT_GT(ships().GetCurViewContainerCount(), 0);
    worlds().CollectMoney();
    const Made ahead = MadeNow();
    EXPECT_EQ(ahead.containerObjects, containerBound);
    EXPECT_EQ(ahead.containerModels, size_t(containerBound));
    EXPECT_EQ(ahead.texts, size_t(textBound));
    EXPECT_EQ(ahead.coins, size_t(GainCoinCtrl::MAX_COINS));

    size_t mostContainers = 0, mostTexts = 0;
    for (int quarter = 0; quarter < 4 * 60 * 30; ++quarter) {
        Send::SendMsg(SendType::OpenClick);
        if (!FlyRewardMgr::Instance().BoostOpen) Send::SendMsg(SendType::OpenBoost);
        if (quarter >= 4 * 60 * 20 && quarter % 40 == 0) worlds().CollectMoney();
        RunFor(0.25);
        mostContainers = std::max(mostContainers, ContainerMgr::Instance().containerPool.usingList.size());
        mostTexts = std::max(mostTexts, MoneyFxMgr::Instance().earnTextPool.usingList.size());
        if (!(MadeNow() == ahead)) {
            const Made now = MadeNow();
            ADD_FAILURE() << "a pool grew after " << quarter / 4 << " s: containers " << now.containerObjects
                          << ", their models " << now.containerModels << ", texts " << now.texts << ", coins "
                          << now.coins;
            break;
        }
    }
    EXPECT_EQ(MoneyFxMgr::Instance().skippedTexts, 0) << "no text was left out";
    // Full ships hold far more than the sales' ten seconds of work.
    EXPECT_GT(mostContainers, size_t(containerBound) / 4);
    EXPECT_GT(mostTexts, size_t(textBound) / 2);
}

// A truck hands over one load at a time, and every truck brings a hand-over frame into the routines'
// frame pool when it is made: however many trucks hand over at once, no frame is made in play.
TEST_F(PortPools, EveryTruckBringsAHandOverFrameAhead) {
    LocalSave::SetString("Crane_World0__CraneData", R"({"target":[0,0,0,0,0,0,0,0,0,0,0,0,0,0]})");
    StartGame();
    const auto& trucks = TruckMgr::Instance().viewPool.usingList;
    ASSERT_EQ(trucks.size(), size_t{CraneMgr::MAX_COUNT});
    size_t idle = 0;
    for (const TruckView* truck : trucks)
        idle += truck->putContainer.IsNull() ? 1 : 0;
    ASSERT_GT(idle, 0u);
    // Hand-overs for every truck not handing over now, held at once: only the list holding them is new.
    const uint64_t before = bench::AllocationCount();
    TruckView::MakeHandOversAhead(idle);
    EXPECT_EQ(bench::AllocationCount() - before, 1u);
}
