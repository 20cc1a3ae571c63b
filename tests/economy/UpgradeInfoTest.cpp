// Upgrade prices: the starting prices, the steps of each level, the world multiplier, and the level
// and previous price that each purchase saves for the next launch.

#include "economy/UpgradeInfo.h"

#include "economy/CurrencyMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "frame/Send.h"
#include "guide/GuideMgr.h"
#include "port/WorldMgr.h"
#include "support/SavedStateTest.h"

#include <array>
#include <cmath>

namespace {

class UpgradePrices : public testsupport::SavedStateTest {
protected:

    // The prices of levels 1 to 4 of one upgrade in the current world, each read by a fresh model of
    // the saved state, as the next launch would read it; a purchase is the level step, then the two
    // price steps.
    static std::array<double, 4> PricesOfFirstLevels(UpgradeType type) {
        std::array<double, 4> prices{};
        for (size_t i = 0; i < prices.size(); ++i) {
            // A new model on each pass has to take its level and previous price from the store, so
            // a purchase that failed to save either would show up in the next pass.
            UpgradeInfo reloaded(type);
            // EXPECT and not ASSERT, because a fatal check returns without a value and cannot be
            // used in a function that returns the prices.
            EXPECT_EQ(reloaded.Level(), static_cast<int>(i) + 1);
            prices[i] = reloaded.GetCost();
            reloaded.SetLevel(reloaded.Level() + 1);
            // The price just read has to be kept as the previous one before RefreshCost works out
            // the next price from it.
            reloaded.SetPreCost();
            reloaded.RefreshCost();
        }
        return prices;
    }
    // True when a trip through float loses nothing: 0.5 passes, while the double 0.1 comes back
    // changed.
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
    // The crane steps are 20, 20 and 21; the merge steps below are 75, 75 and 80. The steps grow,
    // so a price is not simply the level times the first price.
    EXPECT_EQ(PricesOfFirstLevels(UpgradeType::AddCrane), (Prices{20, 40, 60, 81}));
    EXPECT_EQ(PricesOfFirstLevels(UpgradeType::Merge), (Prices{50, 125, 200, 280}));
}

TEST_F(UpgradePrices, IncomeStepsAreSinglePrecisionAddedToTheDoublePrice) {
    std::array<double, 4> p = PricesOfFirstLevels(UpgradeType::AddIncome);
    EXPECT_EQ(p[0], 20);
    EXPECT_EQ(p[1], 111);
    // The steps are 91, 170.2 and 344.44. The last two have no exact float, so these prices are
    // only near their decimal values.
    EXPECT_NEAR(p[2], 281.2, 1e-4);
    EXPECT_NEAR(p[3], 625.64, 1e-3);

    // Within one run (saved prices are decimal text of 15 digits) each step adds a float exactly.
    ResetAllSingletons();
    // The purchases above left level 5 in the store. An empty one in memory lets the next model
    // start again from level 1 at 20.
    qs::PrefsStore::Instance().Close();
    qs::PrefsStore::Instance().OpenInMemory();
    UpgradeInfo income(UpgradeType::AddIncome);
    double previous = income.GetCost();
    for (int level = 2; level <= 4; ++level) {
        income.SetLevel(level);
        income.SetPreCost();
        income.RefreshCost();
        // A float has 24 significant bits and a double 53, so at these sizes the subtraction gives
        // back exactly the step that was added.
        double step = income.GetCost() - previous;
        EXPECT_TRUE(IsSingle(step)) << "the step to level " << level << " is " << step;
        previous = income.GetCost();
    }
    // The float steps leave the price slightly off the decimal 625.64; exact equality would mean
    // the steps had been added as doubles.
    EXPECT_NE(previous, 625.64);
}

TEST_F(UpgradePrices, TheSecondWorldChargesFiveTimesAndSavesItsOwnLevels) {
    std::array<double, 4> first = PricesOfFirstLevels(UpgradeType::AddIncome);
    // The first run left this upgrade at level 5 in world 0. The helper expects level 1 at its
    // start, so the second run passes only if the world index is part of what the levels are saved
    // under.
    WorldMgr::Instance().CurWorldIndex = 1;
    std::array<double, 4> second = PricesOfFirstLevels(UpgradeType::AddIncome);
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(second[i], first[i] * 5) << "level " << i + 1;
    EXPECT_EQ(UpgradeInfo(UpgradeType::AddCrane).GetCost(), 100);
    EXPECT_EQ(UpgradeInfo(UpgradeType::Merge).GetCost(), 250);
    EXPECT_TRUE(qs::PrefsStore::Instance().HasKey("Upgrade_AddIncome_World1__Level"));
    EXPECT_TRUE(qs::PrefsStore::Instance().HasKey("Upgrade_AddIncome_World1__PreCost"));
}

namespace {

class UpgradeRules : public UpgradePrices {
protected:
    // The rules weigh the gold balance against the prices, so both are loaded here, after the base
    // fixture has set up the saved state.
    void SetUp() override {
        UpgradePrices::SetUp();
        CurrencyMgr::Instance().Init();
        UpgradeMgr::Instance().LoadUpgradeData();
    }
    // Dereferences the lookup without a check, so the upgrade list must be loaded first, as SetUp
    // does.
    static UpgradeInfo& Info(UpgradeType type) { return *UpgradeMgr::Instance().GetUpgradeInfo(type); }
};

} // namespace

TEST_F(UpgradeRules, AnUpgradeIsBuyableExactlyWhileEveryRuleHolds) {
    struct Case {
        const char* what;
        double gold;
        bool inMerge;
        bool inGuide;
        GuideType step;
        bool addCrane, addIncome;
    };
    // The merge upgrade is at its maximum with no cranes, so only the other two can be bought here.
    const Case cases[] = {
        {"gold equal to the price", 20, false, false, GuideType::None, true, true},
        {"one unit short", 19, false, false, GuideType::None, false, false},
        {"a merge running", 1000, true, false, GuideType::None, false, false},
        {"the guide's crane step", 1000, false, true, GuideType::AddCrane, true, false},
        {"the guide's merge step", 1000, false, true, GuideType::Merge, false, false},
        {"the guide's sell step", 1000, false, true, GuideType::Sell, true, true},
    };
    for (const Case& c : cases) {
        // Each pass sets all four inputs, so nothing carries over from the case before. Nothing is
        // bought, so both prices stay at 20, and the cases with 1000 gold can be refused only by
        // the merge or the guide.
        CurrencyMgr::Instance().SetGold(c.gold);
        UpgradeMgr::Instance().SetInMerge(c.inMerge);
        GuideMgr::Instance().IsInGuide = c.inGuide;
        GuideMgr::Instance().CurGuideType = c.step;
        EXPECT_EQ(Info(UpgradeType::AddCrane).CanUpgrade(), c.addCrane) << c.what;
        EXPECT_EQ(Info(UpgradeType::AddIncome).CanUpgrade(), c.addIncome) << c.what;
        EXPECT_FALSE(Info(UpgradeType::Merge).CanUpgrade()) << c.what;
    }
}

TEST_F(UpgradeRules, AnIncomePurchaseRaisesTheLevelAndTheNextPriceAndAsksForTheIncome) {
    int refreshes = 0;
    struct Counter {
        int* n;
        void On(MsgArgs) { ++*n; }
    } counter{&refreshes};
    // The callback holds the address of a local object, so it must be unregistered, with the same
    // method and object, before the test returns.
    Send::RegisterMsg(SendType::RefreshPersecondIncome, BroadcastCallBack::Of<&Counter::On>(&counter));
    UpgradeInfo& income = Info(UpgradeType::AddIncome);
    // The starting 150 gold covers both prices, 20 and 111, so a lack of gold stands in the way of
    // neither purchase.
    income.Upgrade();
    income.Upgrade();
    Send::UnregisterMsg(SendType::RefreshPersecondIncome, BroadcastCallBack::Of<&Counter::On>(&counter));
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(income.Level(), 3);
    EXPECT_NEAR(income.GetCost(), 281.2, 1e-4);
    // The fallback of 0 differs from the expected level, so a key that was never saved fails the
    // check.
    EXPECT_EQ(qs::PrefsStore::Instance().GetInt("Upgrade_AddIncome_World0__Level", 0), 3);
}

TEST_F(UpgradeRules, AStoredLevelBelowOneReadsAsOneWithAnErrorNamingTheKey) {
    qs::PrefsStore::Instance().SetInt("Upgrade_Merge_World0__Level", 0);
    // The bad level is stored and the capture is running before the model is built, so an error
    // logged during construction is caught too.
    qs::LogCapture log;
    UpgradeInfo merge(UpgradeType::Merge);
    EXPECT_EQ(merge.Level(), 1);
    EXPECT_EQ(merge.GetCost(), 50);
    // Exactly one error: asking for the level and then the cost must not report the same stored
    // value again.
    EXPECT_EQ(log.CountContaining(qs::LogLevel::Error, "Upgrade_Merge_World0__Level"), 1);
}
