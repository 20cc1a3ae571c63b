// The boost timers and the flying reward's schedule, driven frame by frame as the frame driver does.

#include "boosts/FlyRewardMgr.h"

#include "engine/core/Time.h"
#include "guide/GuideMgr.h"
#include "port/MsgJournal.h"
#include "scene/FoundationTest.h"

namespace {

// Half a second is exact in binary, so the timers reach their limits on a known frame.
constexpr float DT = 0.5f;

// The fixture stands in for the frame driver. SetUp calls Init so that the manager listens for
// messages; the tests then send messages as the game would, let time pass through Run, and read
// back the manager's public flags and timers. A MsgJournal made before the message under test
// records what the manager announces in return. Nothing here runs on its own: without Run neither
// the clock nor the timers move.
class FlyReward : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        mgr().Init();
    }
    static FlyRewardMgr& mgr() { return FlyRewardMgr::Instance(); }
    // Frames of `dt` until `seconds` more game seconds have passed.
    static void Run(double seconds, float dt = DT) {
        // The half-step margin keeps rounding from adding or losing a frame. From time 0, Run(0.5)
        // with dt 0.5 sees 0.25 < 0.5 and runs a frame, then 0.75 < 0.5 fails, so exactly one
        // frame passes.
        for (double end = qs::Time::time + seconds; qs::Time::time + dt * 0.5 < end;) {
            // The clock moves before the update, so m_Update already sees the time of the frame it
            // counts.
            qs::Time::Advance(dt);
            mgr().m_Update();
        }
    }
    static std::vector<MsgValue> Flag(bool open) { return {open}; }
};

} // namespace

TEST_F(FlyReward, EachTimedBoostRunsForItsTimeAndAnnouncesItsStartAndEnd) {
    struct Case {
        const char* name;
        SendType open;
        SendType announced;
        // A pointer to member lets one loop read a different flag of the manager in each case.
        bool FlyRewardMgr::*flag;
        double seconds;
    };
    const Case cases[] = {
        {"speed boost", SendType::OpenBoost, SendType::BoostOpen, &FlyRewardMgr::BoostOpen, 300},
        {"double income", SendType::OpenDoubleIncome, SendType::DoubleIncomOpen,
         &FlyRewardMgr::DoubleIncomeOpen, 300},
        {"tap boost", SendType::OpenClick, SendType::ClickBoostOpen, &FlyRewardMgr::ClickBoostOpen, 0.5},
    };
    for (const Case& c : cases) {
        MsgJournal journal(c.announced);
        Send::SendMsg(c.open);
        EXPECT_TRUE(mgr().*c.flag) << c.name;
        ASSERT_EQ(journal.Count(), 1u) << c.name;
        EXPECT_EQ(journal.Last(), Flag(true)) << c.name;
        // Steps of an eighth are exact in binary and fit the shortest boost: the tap boost gets
        // three frames (0.375 s) here and its fourth, at 0.5 s, ends it. The 300-second boosts get
        // 2399 frames, then the last one.
        Run(c.seconds - 0.125, 0.125f);
        EXPECT_TRUE(mgr().*c.flag) << c.name << " still runs an eighth of a second before its end";
        Run(0.125, 0.125f);
        EXPECT_FALSE(mgr().*c.flag) << c.name;
        ASSERT_EQ(journal.Count(), 2u) << c.name;
        EXPECT_EQ(journal.Last(), Flag(false)) << c.name;
        // Twenty more updates after the end: an expired timer must not announce its end again.
        Run(10);
        EXPECT_EQ(journal.Count(), 2u) << c.name << " ends once";
    }
}

TEST_F(FlyReward, ReopeningARunningBoostRestartsItsFullTime) {
    MsgJournal journal(SendType::BoostOpen);
    Send::SendMsg(SendType::OpenBoost);
    Run(290);
    EXPECT_EQ(mgr().GetBoostTime(), 10);
    Send::SendMsg(SendType::OpenBoost);
    // Reopening announces the start a second time, with no end in between, so a listener must cope
    // with two starts in a row.
    EXPECT_EQ(journal.got, (std::vector<std::vector<MsgValue>>{Flag(true), Flag(true)}));
    EXPECT_EQ(mgr().GetBoostTime(), 300) << "300 seconds again, not 310";
    Run(299.5);
    EXPECT_TRUE(mgr().BoostOpen);
    // Half a second is still left and shows as 0, so a countdown of 0 does not mean that the boost
    // has ended; only the flag tells that.
    EXPECT_EQ(mgr().GetBoostTime(), 0);
    Run(DT);
    EXPECT_FALSE(mgr().BoostOpen);
    EXPECT_EQ(journal.Last(), Flag(false));
}

TEST_F(FlyReward, TheCountdownsShowWholeSecondsLeft) {
    Send::SendMsg(SendType::OpenBoost);
    Send::SendMsg(SendType::OpenDoubleIncome);
    EXPECT_EQ(mgr().GetBoostTime(), 300);
    EXPECT_EQ(mgr().GetDoubleIncomeTime(), 300);
    Run(0.5);
    EXPECT_EQ(mgr().GetBoostTime(), 299) << "299.5 seconds left show as 299";
    // 299.5 of the 300 seconds have now passed, and the remaining 0.5 is cut down to 0.
    Run(299);
    EXPECT_EQ(mgr().GetBoostTime(), 0);
    EXPECT_EQ(mgr().GetDoubleIncomeTime(), 0);
}

TEST_F(FlyReward, EachTapRestartsTheTapBoost) {
    Send::SendMsg(SendType::OpenClick);
    Run(0.375, 0.125f);
    Send::SendMsg(SendType::OpenClick);
    // The two stretches add up to 0.75 s, more than the 0.5 s a tap lasts, so the boost is still
    // open only if the second tap set its time back to the start.
    Run(0.375, 0.125f);
    EXPECT_TRUE(mgr().ClickBoostOpen);
    Run(0.125, 0.125f);
    EXPECT_FALSE(mgr().ClickBoostOpen);
}

// No frame runs in this test, so no boost can expire between the checks: 1, then 2 with the tap
// boost, then 2 x 2 = 4 with the speed boost.
TEST_F(FlyReward, TheSpeedBoostsMultiply) {
    EXPECT_EQ(mgr().SpeedMultiplier(), 1);
    Send::SendMsg(SendType::OpenClick);
    EXPECT_EQ(mgr().SpeedMultiplier(), 2);
    Send::SendMsg(SendType::OpenBoost);
    EXPECT_EQ(mgr().SpeedMultiplier(), 4);
    Send::SendMsg(SendType::OpenDoubleIncome);
    EXPECT_EQ(mgr().SpeedMultiplier(), 4) << "double income pays more, it is not faster";
}

TEST_F(FlyReward, NoFlyingRewardWhileTheTutorialIsNotOverThoughTheCountRuns) {
    MsgJournal shown(SendType::ShowFlyReward);
    Run(120);
    EXPECT_EQ(shown.Count(), 0u);
    // The count goes on past the 60 seconds at which a reward is due; it neither stops nor
    // restarts there.
    EXPECT_FLOAT_EQ(mgr().curShowFlyTime, 120);
}

TEST_F(FlyReward, TheCountStandsStillWhileAFlyingRewardIsShownAndRestartsWhenItIsGone) {
    Run(30);
    Send::SendMsg(SendType::AlreadyShowFlyReward);
    EXPECT_TRUE(mgr().IsShowFly);
    // The answer itself sets the count to zero, so the 30 seconds gathered before it are lost
    // rather than resumed after the hiding.
    EXPECT_EQ(mgr().curShowFlyTime, 0);
    Run(20);
    EXPECT_EQ(mgr().curShowFlyTime, 0);
    Send::SendMsg(SendType::HideFlyReward);
    EXPECT_FALSE(mgr().IsShowFly);
    Run(5);
    EXPECT_FLOAT_EQ(mgr().curShowFlyTime, 5);
}

// SetUp has registered the listeners through Init; after Clear the same message must find nobody
// to open the boost.
TEST_F(FlyReward, ClearRemovesTheListeners) {
    mgr().Clear();
    Send::SendMsg(SendType::OpenBoost);
    EXPECT_FALSE(mgr().BoostOpen);
}

TEST_F(FlyReward, OnceTheTutorialIsOverTheRewardIsDueAtSixtySecondsEveryFrameUntilOneAnswers) {
    GuideMgr::Instance().IsGuideOver = true;
    MsgJournal shown(SendType::ShowFlyReward);
    Run(59.5);
    EXPECT_EQ(shown.Count(), 0u);
    Run(0.5);
    EXPECT_EQ(shown.Count(), 1u) << "due on the first frame with the count at 60 s";
    // Sending does not reset the count, so each of the four half-second frames sends again: 1 + 4
    // = 5.
    Run(2);
    EXPECT_EQ(shown.Count(), 5u) << "sent every frame while nothing answers";
    Send::SendMsg(SendType::AlreadyShowFlyReward);
    // Twice the waiting time passes, yet no HideFlyReward was sent, so the reward still counts as
    // shown and none falls due.
    Run(120);
    EXPECT_EQ(shown.Count(), 5u) << "stopped by the answer";
}

TEST_F(FlyReward, ARewardDueDuringTheTutorialComesAsSoonAsItEnds) {
    MsgJournal shown(SendType::ShowFlyReward);
    // The count stands at 90, already past 60, so the first frame after the tutorial sends the
    // message without a new wait.
    Run(90);
    EXPECT_EQ(shown.Count(), 0u);
    GuideMgr::Instance().IsGuideOver = true;
    Run(0.5);
    EXPECT_EQ(shown.Count(), 1u);
}
