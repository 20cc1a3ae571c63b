// What one container pays: by crane level, world and AddIncome level.

#include "economy/UpgradeMgr.h"
#include "engine/prefs/PrefsStore.h"
#include "frame/Singleton.h"
#include "port/CraneMgr.h"
#include "port/WorldMgr.h"

#include <gtest/gtest.h>

TEST(CarIncome, OneContainerPaysByCraneLevelWorldAndIncomeLevel) {
    struct Case {
        int world;
        int craneLevel;
        int incomeLevel;
        float income;
    };
    // Each crane level multiplies the pay by 4.4: in world 0, 2 becomes 8.8, then 38.72, and at
    // level 8 280964.47. The second AddIncome level adds 1 to the small amounts, 8.8 to 9.8, but a
    // tenth to 38.72, which gives 42.592.
    const Case cases[] = {
        {0, 0, 1, 2},    {0, 0, 2, 3},      {0, 0, 5, 6},          {0, 1, 1, 8.8f},
        {0, 1, 2, 9.8f}, {0, 2, 1, 38.72f}, {0, 2, 2, 42.592f},    {1, 0, 1, 10},
        {1, 0, 2, 11},   {1, 1, 1, 44},     {0, 8, 1, 280964.47f},
    };
    qs::PrefsStore::Instance().OpenInMemory();
    for (const Case& c : cases) {
        // Each case starts from reset managers, so the world and level of the case before cannot
        // affect its pay.
        ResetAllSingletons();
        WorldMgr::Instance().CurWorldIndex = c.world;
        UpgradeMgr::Instance().LoadUpgradeData();
        UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::AddIncome)->SetLevel(c.incomeLevel);
        double income = CraneMgr::Instance().GetCarIncome(c.craneLevel);
        EXPECT_FLOAT_EQ(static_cast<float>(income), c.income)
            << "world " << c.world << ", crane level " << c.craneLevel << ", AddIncome level "
            << c.incomeLevel;
    }
    ResetAllSingletons();
    qs::PrefsStore::Instance().Close();
}
