// Half an hour of play in-process, with boosts and sales along the way: every container that lands is
// booked exactly once, doubled while double income runs, and ends up either sold or still uncollected.

#include "boosts/FlyRewardMgr.h"
#include "economy/CurrencyMgr.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/AdService.h"
#include "engine/tween/TweenManager.h"
#include "frame/Send.h"
#include "frame/Singleton.h"
#include "platform/GameHost.h"
#include "port/CraneMgr.h"
#include "port/WorldMgr.h"
#include "support/GameHostTest.h"
#include "support/LandingCounter.h"
#include "support/Process.h"

#include <gtest/gtest.h>

namespace {

constexpr float DT = 1.0f / 60;

class PortMoney : public testsupport::GameHostTest {};

} // namespace

TEST_F(PortMoney, EveryLandedContainerIsBookedOnceThroughHalfAnHourOfPlay) {
    for (int i = 0; i < 5; ++i)
        host.Frame(DT);
    // Four level-0 cranes, each container worth 2.
    for (int i = 0; i < 3; ++i)
        Send::SendMsg(SendType::AddCrane, {int32_t{0}});
    ASSERT_EQ(CraneMgr::Instance().viewList.size(), 4u);

    testsupport::LandingCounter landings;
    double expected = 0;
    int frame = 0;
    auto at = [&frame](double seconds) { return frame == static_cast<int>(seconds / DT); };
    while (frame * DT < 1800) {
        if (at(100) || at(700) || at(1250)) Send::SendMsg(SendType::OpenBoost);
        if (at(200) || at(450) || at(1300)) Send::SendMsg(SendType::OpenDoubleIncome);
        if (frame * DT >= 900 && frame * DT < 960 && frame % 24 == 0) Send::SendMsg(SendType::OpenClick);
        if (frame > 0 && frame % static_cast<int>(125 / DT) == 0) WorldMgr::Instance().CollectMoney();
        // Containers land in the frame driver before the boost timers step, so they see the flag as
        // it was before the frame.
        bool doubled = FlyRewardMgr::Instance().DoubleIncomeOpen;
        int before = landings.containers;
        host.Frame(DT);
        ++frame;
        expected += (landings.containers - before) * 2.0 * (doubled ? 2 : 1);
    }
    const int landed = landings.containers;
    EXPECT_GT(landed, 1000);
    double sold = CurrencyMgr::Instance().Gold() - CurrencyMgr::DEFAULT_GOLD;
    EXPECT_EQ(sold + WorldMgr::Instance().Money(), expected) << landed << " containers";
    EXPECT_EQ(landings.booked, expected);
    EXPECT_GT(sold, 0);
    EXPECT_GT(WorldMgr::Instance().Money(), 0) << "the last sale was before the end";
}
