// The tutorial's bookkeeping: stored step flags, the end of the tutorial whatever the order of its
// steps, and a step that becomes due while another runs.

#include "guide/GuideMgr.h"

#include "economy/CurrencyMgr.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "frame/Send.h"
#include "effects/GameSceneTest.h"

#include <array>

namespace {

// The game's components and layer root, so the hand window a step opens is made from its layout.
class GuideBook : public gametest::GameSceneTest {
protected:
    // The base fixture has to be up before the layer root is made. A failed ASSERT here makes the
    // test body be skipped, so no step runs without a root to open its window in.
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_NE(MakeLayerRoot(), nullptr);
    }
    // The guide is cleared while the base fixture's scene still stands, the reverse of the order
    // in SetUp.
    void TearDown() override {
        GuideMgr::Instance().Clear();
        GameSceneTest::TearDown();
    }
    // Counts how often a broadcast arrives, whatever its arguments.
    struct Counter {
        int n = 0;
        void On(MsgArgs) { ++n; }
    };
};

} // namespace

TEST_F(GuideBook, StoredFlagsOtherThanZeroOrOneReadAsNotDoneNamingTheKey) {
    struct Case {
        int stored;
        bool done;
        bool error;
    };
    for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}, Case{-1, false, true}}) {
        SCOPED_TRACE(c.stored);
        qs::PrefsStore::Instance().SetInt("Guide__Sell", c.stored);
        qs::PrefsStore::Instance().SetInt("Guide__GuideOver", c.stored);
        qs::LogCapture log;
        GuideMgr& guide = GuideMgr::Instance();
        // Init reads the stored flags, so both are written before it, and Clear drops what the
        // case before had read.
        guide.Clear();
        guide.Init();
        EXPECT_EQ(guide.CheckTheGuideIsOver(GuideType::Sell), c.done);
        EXPECT_EQ(guide.IsGuideOver, c.done);
        // A bad value such as 2 is reported exactly once per key, and 0 and 1 without a word.
        EXPECT_EQ(log.CountContaining(qs::LogLevel::Error, "Guide__Sell"), c.error ? 1 : 0);
        EXPECT_EQ(log.CountContaining(qs::LogLevel::Error, "Guide__GuideOver"), c.error ? 1 : 0);
    }
}

TEST_F(GuideBook, TheTutorialEndsWithItsLastStepWhateverTheOrder) {
    const std::array<GuideType, 3> orders[] = {{GuideType::AddCrane, GuideType::Sell, GuideType::Merge},
                                               {GuideType::AddCrane, GuideType::Merge, GuideType::Sell}};
    for (const auto& order : orders) {
        // The second order must start with no step done. The singletons hold flags in memory and
        // the store holds them too, so both are renewed before Init.
        ResetAllSingletons();
        qs::PrefsStore::Instance().Close();
        qs::PrefsStore::Instance().OpenInMemory();
        GuideMgr& guide = GuideMgr::Instance();
        guide.Init();
        Counter over;
        Send::RegisterMsg(SendType::AllGuideOver, BroadcastCallBack::Of<&Counter::On>(&over));
        for (size_t i = 0; i < order.size(); ++i) {
            // The step is marked as running by hand, without opening its window; the message then
            // ends whichever step is current.
            guide.IsInGuide = true;
            guide.CurGuideType = order[i];
            Send::SendMsg(SendType::CurGuideOver);
            // For three steps this expects false, false, true.
            EXPECT_EQ(guide.IsGuideOver, i + 1 == order.size());
        }
        // The registration holds the address of a local counter, so it must go before the counter
        // does at the end of this pass.
        Send::UnregisterMsg(SendType::AllGuideOver, BroadcastCallBack::Of<&Counter::On>(&over));
        EXPECT_EQ(over.n, 1);
        EXPECT_EQ(qs::PrefsStore::Instance().GetInt("Guide__GuideOver", 0), 1);
        EXPECT_EQ(qs::PrefsStore::Instance().GetInt("Guide__Merge", 0), 1);
    }
}

TEST_F(GuideBook, AStepDueWhileAnotherRunsWaitsItsTurn) {
    CurrencyMgr::Instance().Init();
    GuideMgr& guide = GuideMgr::Instance();
    guide.Init();
    // With this step done, only Merge and Sell are left to compete.
    guide.SetGuideOver(GuideType::AddCrane);
    guide.IsInGuide = true;
    guide.CurGuideType = GuideType::Merge;
    guide.CheckGuide(GuideType::Sell);
    // The repeated request finds the step already waiting and must not queue it again.
    guide.CheckGuide(GuideType::Sell);
    EXPECT_EQ(guide.CurGuideType, GuideType::Merge) << "a running step is never interrupted";
    ASSERT_EQ(guide.checkGuideList.size(), 1u) << "a waiting step waits once";
    // Ending Merge takes Sell off the list and starts it within this same call, with no frame in
    // between.
    Send::SendMsg(SendType::CurGuideOver);
    EXPECT_TRUE(guide.checkGuideList.empty());
    EXPECT_TRUE(guide.IsInGuide) << "the waiting step starts as the running one ends (gold is 150)";
    EXPECT_EQ(guide.CurGuideType, GuideType::Sell);
}
