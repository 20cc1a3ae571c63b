// The three-minute rule: no interstitial in a player's first three minutes of play.

#include "boosts/InterstitialMgr.h"

#include "boosts/AdTest.h"

namespace {

using namespace gametest;

// The fixture adds a hand-driven clock to the advert set-up: Play advances game time and updates
// the manager, while the tests compare its flag with the stored value and with what the advert
// service is showing.
class InterstitialMgrTest : public AdTest {
protected:
    InterstitialMgr& mgr() { return InterstitialMgr::Instance(); }
    // Seconds of game time through the frame driver's step, in steps of half a second.
    void Play(float seconds) {
        // Two steps to a second: Play(179.5f) takes 359 and Play(0.5f) one. A remainder below half
        // a second is cut off.
        for (int i = 0; i < static_cast<int>(seconds * 2); ++i) {
            qs::Time::Advance(0.5f);
            mgr().m_Update();
        }
    }
};

TEST_F(InterstitialMgrTest, InitReadsWhetherThreeMinutesHavePassedBefore) {
    struct Case {
        const char* name;
        int stored; // -1: never stored
        bool over;
    };
    // Only a stored 1 means that the time has passed; 2 is read as not over, just like 0 or no
    // value.
    const Case cases[] = {{"never stored", -1, false}, {"0", 0, false}, {"1", 1, true}, {"2", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalSave::DeleteAll();
        if (c.stored >= 0) LocalSave::SetInt(InterstitialMgr::IS_OVER_THREE_MIN, c.stored);
        // With the singletons reset, the flag can come only from what Init reads out of the save.
        ResetAllSingletons(); // a new launch
        mgr().Init();
        EXPECT_EQ(mgr().IsOverThreeMin, c.over);
    }
}

TEST_F(InterstitialMgrTest, ThreeMinutesOfGameTimeSetAndStoreTheFlagOnce) {
    mgr().Init();
    Play(179.5f);
    EXPECT_FALSE(mgr().IsOverThreeMin);
    EXPECT_EQ(LocalSave::GetInt(InterstitialMgr::IS_OVER_THREE_MIN, 0), 0);
    Play(0.5f);
    EXPECT_TRUE(mgr().IsOverThreeMin);
    EXPECT_EQ(LocalSave::GetInt(InterstitialMgr::IS_OVER_THREE_MIN, 0), 1);

    float timer = mgr().timer;
    // 7 is a value that the manager has no reason to write, so a second store of 1 would show.
    LocalSave::SetInt(InterstitialMgr::IS_OVER_THREE_MIN, 7);
    Play(10);
    EXPECT_EQ(mgr().timer, timer) << "it never counts again";
    EXPECT_EQ(LocalSave::GetInt(InterstitialMgr::IS_OVER_THREE_MIN, 0), 7) << "nor stores again";
}

TEST_F(InterstitialMgrTest, GameTimeOnlyCounts) {
    mgr().Init();
    // The 1000 steps still run, but at scale 0 they add no game time.
    qs::Time::timeScale = 0;
    Play(500);
    EXPECT_FALSE(mgr().IsOverThreeMin);
}

TEST_F(InterstitialMgrTest, ShowInterstitialPlaysOnlyAfterThreeMinutes) {
    mgr().Init();
    // The advert manager's own condition is met from the start, so only the three-minute rule
    // decides whether the advert plays.
    ads->isReadyInterTime = true;
    mgr().ShowInterstitial();
    EXPECT_FALSE(service().IsShowing());
    EXPECT_EQ(LocalSave::GetInt(AdManager::PLAYER_INTERSTITIAL_AD_COUNT, 0), 0);

    Play(180);
    mgr().ShowInterstitial();
    EXPECT_TRUE(service().IsShowing());
    EXPECT_EQ(LocalSave::GetInt(AdManager::PLAYER_INTERSTITIAL_AD_COUNT, 0), 1);
}

TEST_F(InterstitialMgrTest, AFlagStoredBeforeLetsInterstitialsPlayAtOnce) {
    // The flag must be stored before Init, which is where it is read.
    LocalSave::SetInt(InterstitialMgr::IS_OVER_THREE_MIN, 1);
    mgr().Init();
    ads->isReadyInterTime = true;
    mgr().ShowInterstitial();
    EXPECT_TRUE(service().IsShowing());
}

} // namespace
