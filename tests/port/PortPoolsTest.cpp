// Minutes of busy play (adds, merges mid-work, sales, world changes): every container in use is on a
// ship, on a truck or on its way to a hook, and every crane has its own truck.

#include "engine/core/Log.h"
#include "frame/Send.h"
#include "port/Container.h"
#include "port/ContainerMgr.h"
#include "port/CraneView.h"
#include "port/PortFixture.h"
#include "port/ShipView.h"
#include "port/TruckMgr.h"
#include "port/TruckView.h"

#include <set>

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
