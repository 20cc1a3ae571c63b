// Upgrade prices: the starting prices, the steps of each level, the world multiplier, and the level
// and previous price that each purchase saves for the next launch.

#include "economy/UpgradeInfo.h"

#include "economy/UpgradeMgr.h"
#include "engine/prefs/PrefsStore.h"
#include "port/WorldMgr.h"
#include "scene/FoundationTest.h"

#include <array>
#include <cmath>

namespace {

class UpgradePrices : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        qs::PrefsStore::Instance().OpenInMemory();
    }
    void TearDown() override {
        FoundationTest::TearDown();
        qs::PrefsStore::Instance().Close();
    }

    // The prices of levels 1 to 4 of one upgrade in the current world, each read by a fresh model of
    // the saved state, as the next launch would read it; a purchase is the level step, then the two
    // price steps.
    static std::array<double, 4> PricesOfFirstLevels(UpgradeType type) {
        std::array<double, 4> prices{};
        for (size_t i = 0; i < prices.size(); ++i) {
            UpgradeInfo reloaded(type);
            EXPECT_EQ(reloaded.Level(), static_cast<int>(i) + 1);
            prices[i] = reloaded.GetCost();
            reloaded.SetLevel(reloaded.Level() + 1);
            reloaded.SetPreCost();
            reloaded.RefreshCost();
        }
        return prices;
    }
    static bool IsSingle(double v) { return static_cast<double>(static_cast<float>(v)) == v; }
};

} // namespace

TEST_F(UpgradePrices, AFreshWorldStartsAtTwentyFiftyAndTwenty) {
    UpgradeMgr::Instance().LoadUpgradeData();
    ASSERT_EQ(UpgradeMgr::Instance().upgradeList.size(), 3u);
    EXPECT_EQ(UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::AddCrane)->GetCost(), 20);
    EXPECT_EQ(UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::Merge)->GetCost(), 50);
    EXPECT_EQ(UpgradeMgr::Instance().GetUpgradeInfo(UpgradeType::AddIncome)->GetCost(), 20);
    EXPECT_EQ(UpgradeMgr::Instance().AddIncomeLevel(), 1);
}

TEST_F(UpgradePrices, EachLevelAddsItsStepToThePreviousPrice) {
    using Prices = std::array<double, 4>;
    EXPECT_EQ(PricesOfFirstLevels(UpgradeType::AddCrane), (Prices{20, 40, 60, 81}));
    EXPECT_EQ(PricesOfFirstLevels(UpgradeType::Merge), (Prices{50, 125, 200, 280}));
}

TEST_F(UpgradePrices, IncomeStepsAreSinglePrecisionAddedToTheDoublePrice) {
    std::array<double, 4> p = PricesOfFirstLevels(UpgradeType::AddIncome);
    EXPECT_EQ(p[0], 20);
    EXPECT_EQ(p[1], 111);
    EXPECT_NEAR(p[2], 281.2, 1e-4);
    EXPECT_NEAR(p[3], 625.64, 1e-3);

    // Within one run (saved prices are decimal text of 15 digits) each step adds a float exactly.
    ResetAllSingletons();
    qs::PrefsStore::Instance().Close();
    qs::PrefsStore::Instance().OpenInMemory();
    UpgradeInfo income(UpgradeType::AddIncome);
    double previous = income.GetCost();
    for (int level = 2; level <= 4; ++level) {
        income.SetLevel(level);
        income.SetPreCost();
        income.RefreshCost();
        double step = income.GetCost() - previous;
        EXPECT_TRUE(IsSingle(step)) << "the step to level " << level << " is " << step;
        previous = income.GetCost();
    }
    EXPECT_NE(previous, 625.64);
}

TEST_F(UpgradePrices, TheSecondWorldChargesFiveTimesAndSavesItsOwnLevels) {
    std::array<double, 4> first = PricesOfFirstLevels(UpgradeType::AddIncome);
    WorldMgr::Instance().CurWorldIndex = 1;
    std::array<double, 4> second = PricesOfFirstLevels(UpgradeType::AddIncome);
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(second[i], first[i] * 5) << "level " << i + 1;
    EXPECT_EQ(UpgradeInfo(UpgradeType::AddCrane).GetCost(), 100);
    EXPECT_EQ(UpgradeInfo(UpgradeType::Merge).GetCost(), 250);
    EXPECT_TRUE(qs::PrefsStore::Instance().HasKey("Upgrade_AddIncome_World1__Level"));
    EXPECT_TRUE(qs::PrefsStore::Instance().HasKey("Upgrade_AddIncome_World1__PreCost"));
}
