// Minutes of busy play (adds, merges mid-work, sales, world changes): every container in use is on a
// ship, on a truck or on its way to a hook, and every crane has its own truck.

#include "assets/ObjectPool.h"
#include "engine/core/Log.h"
#include "frame/Send.h"
#include "persistence/LocalSave.h"
#include "port/Container.h"
#include "port/ContainerMgr.h"
#include "port/CraneView.h"
#include "port/PortFixture.h"
#include "port/ShipView.h"
#include "port/TruckMgr.h"
#include "port/TruckView.h"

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
// ahead as often as the line holds ships, and none is made in play.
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
