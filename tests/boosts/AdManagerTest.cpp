// The advert bridge: the rewarded flow and its events, the counts kept in the save, the not-loaded and
// failed cases, interstitial pacing and the placeholder shown while an advert plays.

#include "boosts/AdTest.h"
#include "content/TempContentRoot.h"
#include "engine/core/Log.h"

namespace {

using namespace gametest;

using Names = std::vector<std::string>;

// A quarter of a second is exact in binary, so summed frames land exactly on whole seconds and T -
// DT is precisely one frame before T.
constexpr float DT = 0.25f;

class AdManagerTest : public AdTest {
protected:
    // Plays one rewarded advert of no length to its reward.
    void EarnReward(const std::string& placement) {
        // The callback is empty because the callers look only at events and counts, which are
        // there when the advert ends, before the callback is due.
        ads->ShowRewardAD(placement, [] {});
        Frames(1, DT);
    }
    // A count that was never saved reads as 0.
    int Stored(const char* key) { return LocalSave::GetInt(key, 0); }
};

TEST_F(AdManagerTest, RewardedAdvertReportsEachStepAndPaysATenthOfASecondAfterTheReward) {
    service().SetAdSeconds(1);
    int done = 0;
    ads->ShowRewardAD("ADBoost", [&done] { ++done; });
    // Both events are sent within the call, before any frame runs. The count and Done follow when
    // the advert ends.
    EXPECT_EQ(Events(), (Names{"ad_ADBoost_Reward_BtnClick", "ad_ADBoost_Reward_Showed"}));
    EXPECT_TRUE(PlaceholderShown());
    EXPECT_EQ(Placeholder()->transform().GetSiblingIndex(),
              Placeholder()->transform().parent()->childCount() - 1)
        << "the placeholder lies on top of the System layer";

    // Times given to RunUntil are points counted from the start of the test, not durations.
    RunUntil(1 - DT, DT);
    EXPECT_TRUE(PlaceholderShown()) << "the advert plays for its seconds";
    EXPECT_EQ(Events().size(), 2u);
    RunUntil(1, DT);
    EXPECT_FALSE(PlaceholderShown());
    EXPECT_EQ(Events(), (Names{"ad_ADBoost_Reward_BtnClick", "ad_ADBoost_Reward_Showed", "ad_Reward_Count_1",
                               "ad_ADBoost_Reward_Done"}));
    EXPECT_EQ(Stored(AdManager::PLAYER_AD_COUNT), 1);
    EXPECT_EQ(done, 0) << "not with the reward itself";

    // Shorter frames are needed here, since one DT would jump over the whole 0.1 s. Four make 0.08
    // s; two more make 0.12 s, a margin over the rounding of 0.02.
    const float dt = 0.02f;
    Frames(4, dt);
    EXPECT_EQ(done, 0) << "not before 0.1 s";
    Frames(2, dt);
    EXPECT_EQ(done, 1);
    Frames(30, dt);
    EXPECT_EQ(done, 1) << "once";
    EXPECT_EQ(Count("ad_ADBoost_Reward_Done"), 1);
}

TEST_F(AdManagerTest, RewardClosesTheInterstitialGate) {
    RunUntil(ads->interstitialIntervalTime, DT);
    // The gate must be open first, or the check below would pass without the reward doing
    // anything.
    ASSERT_TRUE(ads->isReadyInterTime) << "the gate opens after the interval";
    EarnReward("ADDoubleIncome");
    Frames(1, DT);
    EXPECT_FALSE(ads->isReadyInterTime);
    // The timer started again from zero, so it can hold no more than the one frame run since.
    EXPECT_LE(ads->curInterTime, DT);
    ads->ShowInterstitialAD();
    EXPECT_FALSE(service().IsShowing()) << "no interstitial follows a rewarded advert within the interval";
    EXPECT_EQ(Stored(AdManager::PLAYER_INTERSTITIAL_AD_COUNT), 0);
}

TEST_F(AdManagerTest, CountsAreKeptAndReportedAtTheirMilestones) {
    struct Case {
        int count;
        bool reported;
    };
    // Reports come at 1, 5, 10, 15 and 20. The case of 25 shows that this isn't simply every fifth
    // advert.
    const Case cases[] = {{1, true},  {2, false}, {4, false}, {5, true},   {9, false},
                          {10, true}, {15, true}, {20, true}, {21, false}, {25, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count);
        // Storing one less lets a single advert reach the wanted count: for 5 the save holds 4,
        // and the event is ad_Reward_Count_5.
        LocalSave::SetInt(AdManager::PLAYER_AD_COUNT, c.count - 1);
        size_t before = Events().size();
        EarnReward("fly");
        EXPECT_EQ(Stored(AdManager::PLAYER_AD_COUNT), c.count);
        Names expected{"ad_fly_Reward_BtnClick", "ad_fly_Reward_Showed"};
        if (c.reported) expected.push_back("ad_Reward_Count_" + std::to_string(c.count));
        expected.push_back("ad_fly_Reward_Done");
        EXPECT_EQ(EventsSince(before), expected);

        LocalSave::SetInt(AdManager::PLAYER_INTERSTITIAL_AD_COUNT, c.count - 1);
        // The rewarded advert above has just closed the gate, so it is opened by hand instead of
        // waiting out the interval.
        ads->isReadyInterTime = true;
        before = Events().size();
        ads->ShowInterstitialAD();
        EXPECT_EQ(Stored(AdManager::PLAYER_INTERSTITIAL_AD_COUNT), c.count);
        EXPECT_EQ(EventsSince(before),
                  c.reported ? Names{"ad_Interstitial_Count_" + std::to_string(c.count)} : Names{});
        // Lets this interstitial end before the next case asks for an advert.
        Frames(1, DT);
    }
}

TEST_F(AdManagerTest, RewardedAdvertNotLoadedIsReportedAtMostOnceInFiveSeconds) {
    service().SetMode(qs::AdMode::None);
    int done = 0;
    ads->ShowRewardAD("fly", [&done] { ++done; });
    EXPECT_EQ(Events(),
              (Names{"ad_fly_Reward_BtnClick", "ad_Total_Reward_Not_Load", "ad_fly_Reward_Not_Load"}));

    // At 4.75 s both requests still report their clicks but no failure. The second has a different
    // placement, so the wait is shared by all placements.
    RunUntil(5 - DT, DT);
    size_t before = Events().size();
    ads->ShowRewardAD("fly", [&done] { ++done; });
    ads->ShowRewardAD("AD_Upgrade", [&done] { ++done; });
    EXPECT_EQ(EventsSince(before), (Names{"ad_fly_Reward_BtnClick", "ad_AD_Upgrade_Reward_BtnClick"}));

    // The silent requests at 4.75 s didn't restart the wait, or nothing would be reported at 5 s.
    RunUntil(5, DT);
    before = Events().size();
    ads->ShowRewardAD("AD_Upgrade", [&done] { ++done; });
    EXPECT_EQ(EventsSince(before), (Names{"ad_AD_Upgrade_Reward_BtnClick", "ad_Total_Reward_Not_Load",
                                          "ad_AD_Upgrade_Reward_Not_Load"}));
    // Five more seconds show that none of the requests pays out late.
    Frames(20, DT);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(PlaceholderShown());
    EXPECT_EQ(Stored(AdManager::PLAYER_AD_COUNT), 0);
}

TEST_F(AdManagerTest, FailedShowRunsTheFailedCallbackOnceAndNothingElse) {
    service().SetMode(qs::AdMode::Fail);
    int done = 0, failed = 0;
    ads->ShowRewardAD(
        "AD_Upgrade", [&done] { ++done; }, [&failed] { ++failed; });
    // Showed is sent before the outcome is known, so a failed show reports it as well.
    EXPECT_EQ(Events(), (Names{"ad_AD_Upgrade_Reward_BtnClick", "ad_AD_Upgrade_Reward_Showed",
                               "ad_AD_Upgrade_Reward_FailedShow"}));
    // The failed callback has already run inside the call, before any frame.
    EXPECT_EQ(failed, 1);
    Frames(10, DT);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(PlaceholderShown());
    EXPECT_EQ(Stored(AdManager::PLAYER_AD_COUNT), 0);

    service().SetMode(qs::AdMode::Ready);
    int laterDone = 0;
    // No failed callback is given this time, so one kept from the first call would show up in the
    // counts.
    ads->ShowRewardAD("ADBoost", [&laterDone] { ++laterDone; });
    // The first frame ends the advert; the second, at 0.25 s, covers the 0.1 s before the
    // callback.
    Frames(2, DT);
    EXPECT_EQ(laterDone, 1);
    EXPECT_EQ(failed, 1) << "the failed callback was forgotten";
    EXPECT_EQ(done, 0);
}

TEST_F(AdManagerTest, InterstitialWaitsForTheIntervalSinceTheLastOneClosed) {
    ASSERT_EQ(ads->interstitialIntervalTime, 15) << "the game's settings";
    // The length of two seconds separates the opening of the advert at 15 from its closing at 17,
    // so the test can tell which one starts the interval.
    service().SetAdSeconds(2);
    ads->ShowInterstitialAD();
    EXPECT_FALSE(service().IsShowing()) << "not within the first interval";
    RunUntil(15 - DT, DT);
    ads->ShowInterstitialAD();
    EXPECT_FALSE(service().IsShowing());
    EXPECT_TRUE(Events().empty());

    RunUntil(15, DT);
    ads->ShowInterstitialAD();
    EXPECT_TRUE(service().IsShowing());
    EXPECT_TRUE(PlaceholderShown());
    // The count is stored when the advert opens, not when it closes.
    EXPECT_EQ(Stored(AdManager::PLAYER_INTERSTITIAL_AD_COUNT), 1);
    EXPECT_EQ(Events(), Names{"ad_Interstitial_Count_1"});
    EXPECT_FALSE(ads->isReadyInterTime);

    RunUntil(17, DT);
    EXPECT_FALSE(service().IsShowing());
    EXPECT_FALSE(PlaceholderShown());
    // This is 31.75 s. Counted from the opening, the gate would have been open since 30 s and the
    // advert would show.
    RunUntil(17 + 15 - DT, DT);
    ads->ShowInterstitialAD();
    EXPECT_FALSE(service().IsShowing()) << "the interval counts from when the last one closed";
    RunUntil(17 + 15, DT);
    ads->ShowInterstitialAD();
    EXPECT_TRUE(service().IsShowing());
    EXPECT_EQ(Stored(AdManager::PLAYER_INTERSTITIAL_AD_COUNT), 2);
}

TEST_F(AdManagerTest, InterstitialNotLoadedIsReportedAtMostOnceInFiveSeconds) {
    service().SetMode(qs::AdMode::None);
    RunUntil(15, DT);
    ads->ShowInterstitialAD();
    EXPECT_EQ(Events(), Names{"ad_Total_Interstitial_Not_Load"});
    // At 19.75 s the report is still held back; at 20 s, five seconds after the first, it comes
    // again. The gate stays open meanwhile, because a request that finds no advert doesn't start a
    // new 15 s interval.
    RunUntil(20 - DT, DT);
    ads->ShowInterstitialAD();
    EXPECT_EQ(Count("ad_Total_Interstitial_Not_Load"), 1);
    RunUntil(20, DT);
    ads->ShowInterstitialAD();
    EXPECT_EQ(Count("ad_Total_Interstitial_Not_Load"), 2);
    EXPECT_EQ(Stored(AdManager::PLAYER_INTERSTITIAL_AD_COUNT), 0);
    EXPECT_FALSE(PlaceholderShown());
}

TEST_F(AdManagerTest, IntervalComesFromTheAdvertSettings) {
    struct Case {
        const char* name;
        const char* settings; // nullptr: no settings file
        float interval;
        const char* error;
    };
    // Every case but the first ends at 15. A missing file or field does so silently, while a value
    // of the wrong type or below zero also logs an error.
    const Case cases[] = {
        {"set", R"({"interstitialIntervalTime": 2.5})", 2.5f, nullptr},
        {"absent", nullptr, 15, nullptr},
        {"without the field", "{}", 15, nullptr},
        {"not a number", R"({"interstitialIntervalTime": "soon"})", 15,
         "content Settings/AdSettings: \"interstitialIntervalTime\" must be a number of seconds"},
        {"negative", R"({"interstitialIntervalTime": -1})", 15,
         "content Settings/AdSettings: \"interstitialIntervalTime\" must be a number of seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager goes with the scene, so after the reset Instance() makes a new one that
        // reads the settings again. The settings must therefore be written before that call.
        qs::Scene::ResetCurrent();
        // A content root for each case keeps the file of one from being found by the next, which
        // "absent" relies on.
        TempContentRoot content;
        if (c.settings != nullptr) content.Write("Settings/AdSettings.json", c.settings);
        qs::LogCapture log;
        AdManager* fresh = AdManager::Instance();
        EXPECT_EQ(fresh->interstitialIntervalTime, c.interval);
        EXPECT_EQ(log.CountLevel(qs::LogLevel::Error), c.error ? 1 : 0);
        if (c.error != nullptr) {
            EXPECT_EQ(log.Count(qs::LogLevel::Error, c.error), 1);
        }
    }
}

} // namespace
