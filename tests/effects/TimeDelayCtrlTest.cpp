// The delay timer and the interval gate: when actions run, how entries are shared and reused.

#include "effects/TimeDelayCtrl.h"

#include "effects/GameSceneTest.h"
#include "effects/TimeIntervalProxy.h"

#include <algorithm>
#include <vector>

namespace {

using namespace gametest;

class TimeDelayTest : public GameSceneTest {
protected:
    // Asks for the instance at each use instead of keeping a reference, because a test may call
    // Clean() between its cases.
    TimeDelayCtrl& ctrl() { return *TimeDelayCtrl::Instance(); }
    bool Listed(const TimeDelayProxy* d) {
        return std::find(ctrl().delayList.begin(), ctrl().delayList.end(), d) != ctrl().delayList.end();
    }
};

struct DelayCase {
    float delay;
    float dt;
    // Counted from 1, the first frame after the delay was added.
    int runsOnFrame;
};

TEST_F(TimeDelayTest, ActionRunsOnTheFrameWhenTheWaitReachesItsTime) {
    const DelayCase cases[] = {
        {2.0f, 0.25f, 8}, // curTime reaches exactly 2 on the eighth frame
        {1.0f, 0.25f, 4},
        {0.6f, 0.25f, 3}, // 0.75 >= 0.6: the first frame past the time
        {0.0f, 0.25f, 1}, // no wait: the next frame
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delay << " s with frames of " << c.dt << " s");
        // Each case needs a fresh start, since runsOnFrame is compared directly with the frame
        // counter.
        Clean();
        std::vector<int64_t> ranOn;
        ctrl().AddDelay(c.delay, [&ranOn] { ranOn.push_back(qs::Time::frameCount); });
        // The six frames beyond the expected one would show a second run as an extra number in the
        // list.
        Frames(c.runsOnFrame + 6, c.dt);
        EXPECT_EQ(ranOn, std::vector<int64_t>{c.runsOnFrame}) << "runs once, on its frame";
    }
}

TEST_F(TimeDelayTest, WaitCountsGameTimeAndStandsStillWhileTimeIsPaused) {
    int runs = 0;
    ctrl().AddDelay(1.0f, [&runs] { ++runs; });
    Frames(2, 0.25f);
    qs::Time::timeScale = 0;
    Frames(20, 0.25f);
    EXPECT_EQ(runs, 0);
    qs::Time::timeScale = 1;
    // Two frames before the pause gave 0.5 s and the twenty paused ones add nothing, so this frame
    // makes 0.75 s and the next one reaches 1.
    Frames(1, 0.25f);
    EXPECT_EQ(runs, 0);
    Frames(1, 0.25f);
    EXPECT_EQ(runs, 1);
}

TEST_F(TimeDelayTest, DelaysPendingAtOnceHaveTheirOwnEntriesAndIdleOnesAreReused) {
    std::vector<char> order;
    TimeDelayProxy* first = ctrl().AddDelay(0.25f, [&order] { order.push_back('a'); });
    TimeDelayProxy* second = ctrl().AddDelay(0.5f, [&order] { order.push_back('b'); });
    EXPECT_NE(first, second);
    EXPECT_EQ(ctrl().delayList, (std::vector<TimeDelayProxy*>{first, second}));

    // `a` runs on the first of these frames and `b` on the second, after which both entries are
    // idle but still in the list.
    Frames(2, 0.25f);
    EXPECT_EQ(order, (std::vector<char>{'a', 'b'}));
    EXPECT_TRUE(first->IsIdle());
    EXPECT_TRUE(second->IsIdle());
    EXPECT_EQ(first->curTime, 0);

    TimeDelayProxy* third = ctrl().AddDelay(0.25f, [&order] { order.push_back('c'); });
    EXPECT_EQ(third, first) << "the first idle entry serves the next delay";
    EXPECT_EQ(ctrl().delayList.size(), 2u) << "the list grows only to the most delays pending at once";
    Frames(1, 0.25f);
    EXPECT_EQ(order, (std::vector<char>{'a', 'b', 'c'}));
}

TEST_F(TimeDelayTest, EveryDelayRunsOnItsFrameWhicheverEntriesFinishedBeforeIt) {
    // Waves of delays of mixed lengths: entries fall idle out of order, anywhere in the list, and the
    // next delays take them again from the front, or new ones at the back.
    struct Wave {
        // The number of frames already run when the wave is added; its delays begin to count on
        // the following frame.
        int64_t frame;
        std::vector<float> delays;
    };
    const Wave waves[] = {
        {0, {0.25f, 1.0f, 0.25f, 0.5f}},
        {2, {0.25f, 0.25f, 0.75f}},
        {6, {0.25f}},
        {7, {1.0f, 0.25f, 0.25f, 0.25f, 0.25f, 0.5f}},
        {12, {0.0f, 1.5f}},
    };
    std::vector<int64_t> expected, ranOn;
    for (int64_t frame = 0; frame < 24; ++frame) {
        for (const Wave& w : waves) {
            if (w.frame != frame) continue;
            for (float delay : w.delays) {
                const size_t id = expected.size();
                // A delay takes one frame for each 0.25 s and at least one. The 0.75 added at
                // frame 2 is due on frame 5, and the 0 added at frame 12 on frame 13. The last of
                // all is the 1.5 from frame 12, due on 18, well inside the 24 frames.
                expected.push_back(frame + std::max<int64_t>(1, static_cast<int64_t>(delay / 0.25f)));
                // A delay that never runs keeps -1 and so cannot match its expected frame. The
                // action holds its index and not a pointer, because the vector may move its
                // elements as it grows.
                ranOn.push_back(-1);
                ctrl().AddDelay(delay, [&ranOn, id] { ranOn[id] = qs::Time::frameCount; });
            }
        }
        Frames(1, 0.25f);
    }
    EXPECT_EQ(ranOn, expected);
}

TEST_F(TimeDelayTest, GetDelayHandsOutANewEntryWhenAllAreBusyWithoutListingIt) {
    TimeDelayProxy* busy = ctrl().AddDelay(5.0f, [] {});
    // GetDelay only hands out an entry; it is AddDelay that puts one in the list. An entry taken
    // this way is therefore not advanced by the frames.
    TimeDelayProxy* fresh = ctrl().GetDelay();
    EXPECT_NE(fresh, busy);
    EXPECT_TRUE(fresh->IsIdle());
    EXPECT_FALSE(Listed(fresh));
    EXPECT_EQ(ctrl().delayList.size(), 1u);
}

TEST_F(TimeDelayTest, DelayAddedByAnActionGetsANewEntryAdvancedInTheSamePass) {
    int innerRuns = 0;
    int64_t innerFrame = 0;
    TimeDelayProxy* inner = nullptr;
    TimeDelayProxy* outer = ctrl().AddDelay(0.25f, [&] {
        // This appends to delayList while the frame's pass is walking it, so the pass has to cope
        // with the list growing under it and must go on to the new end.
        inner = ctrl().AddDelay(0.5f, [&] {
            ++innerRuns;
            innerFrame = qs::Time::frameCount;
        });
    });
    Frames(1, 0.25f);
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(inner, outer) << "the running entry is still busy while its action runs";
    EXPECT_EQ(ctrl().delayList, (std::vector<TimeDelayProxy*>{outer, inner}));
    EXPECT_EQ(inner->curTime, 0.25f) << "the new entry was advanced in the pass that appended it";
    EXPECT_TRUE(outer->IsIdle());

    Frames(3, 0.25f);
    EXPECT_EQ(innerRuns, 1);
    // The inner delay counted 0.25 s on frame 1, in the pass that added it, and reaches 0.5 on
    // frame 2. Had it waited for the next pass to begin, it would run on frame 3.
    EXPECT_EQ(innerFrame, 2);
}

TEST_F(TimeDelayTest, ActionAddingAnImmediateDelayRunsItInTheSamePass) {
    std::vector<int64_t> ranOn;
    // The outer action runs on frame 1 and its new entry lies further on in the same pass, so a
    // delay of 0 runs on frame 1 too. Added from outside a pass, it would wait for the next frame.
    ctrl().AddDelay(0.25f,
                    [&] { ctrl().AddDelay(0.0f, [&ranOn] { ranOn.push_back(qs::Time::frameCount); }); });
    Frames(3, 0.25f);
    EXPECT_EQ(ranOn, std::vector<int64_t>{1});
}

TEST_F(TimeDelayTest, StoppedDelayNeverRunsAndItsEntryServesTheNextDelay) {
    int runs = 0;
    TimeDelayProxy* d = ctrl().AddDelay(0.5f, [&runs] { ++runs; });
    Frames(1, 0.25f);
    // Stopping takes effect at once: the entry is idle and its count is zero before another frame
    // runs.
    ctrl().StopDelay(d);
    EXPECT_TRUE(d->IsIdle());
    EXPECT_EQ(d->curTime, 0);
    Frames(6, 0.25f);
    EXPECT_EQ(runs, 0);

    // Null is accepted, so an owner need not check whether it has a delay to stop.
    ctrl().StopDelay(nullptr);
    // Adding 10 instead of 1 tells the two actions apart: if the stopped one were still in the
    // reused entry, the total would not be 10.
    TimeDelayProxy* next = ctrl().AddDelay(0.25f, [&runs] { runs += 10; });
    EXPECT_EQ(next, d);
    Frames(1, 0.25f);
    EXPECT_EQ(runs, 10);
}

TEST_F(TimeDelayTest, ActionMayStopItsOwnEntry) {
    int runs = 0;
    // Declared ahead of the call because the action captures the variable by reference. It is
    // filled in by the time the action reads it, since no action runs before the next frame.
    TimeDelayProxy* self = nullptr;
    self = ctrl().AddDelay(0.25f, [&] {
        ++runs;
        ctrl().StopDelay(self);
    });
    Frames(4, 0.25f);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(self->IsIdle());
}

TEST_F(TimeDelayTest, IdleEntriesNeverRunOrCount) {
    int runs = 0;
    TimeDelayProxy* done = ctrl().AddDelay(0.25f, [&runs] { ++runs; });
    // This one stands behind the finished entry in the list. Its count of 1 s after four frames
    // shows that an idle entry is passed over and does not end the pass.
    TimeDelayProxy* pending = ctrl().AddDelay(1.5f, [] {});
    Frames(4, 0.25f);
    EXPECT_EQ(runs, 1) << "a finished entry does not run again";
    EXPECT_TRUE(done->IsIdle());
    EXPECT_EQ(done->curTime, 0) << "an entry without an action does not count";
    EXPECT_EQ(pending->curTime, 1.0f);
}

struct GateStep {
    float dt;
    bool closeFirst; // the owner did its check and closed the gate before this step
    bool openAfter;
};

// The gate is advanced by hand through Update, so it needs neither a scene nor the game clock, and
// a plain TEST is enough.
TEST(TimeIntervalProxyTest, OpensOnceItsIntervalHasPassedSinceItWasClosedAndStaysOpen) {
    struct GateCase {
        const char* name;
        bool startCheck;
        std::vector<GateStep> steps;
    };
    // The interval is 0.2 s throughout. In the case about time counted while open, the gate stays
    // open for 1 s and is then closed: the next 0.1 s must leave it closed, and only the 0.1 s
    // after that opens it.
    const GateCase cases[] = {
        {"closed at start", false, {{0.1f, false, false}, {0.1f, false, true}}},
        {"open at start stays open", true, {{0.1f, false, true}, {5.0f, false, true}, {0.1f, false, true}}},
        {"closed by its owner opens again after the interval",
         true,
         {{0.1f, true, false}, {0.05f, false, false}, {0.05f, false, true}, {0.1f, false, true}}},
        {"time counted while open does not carry over",
         false,
         {{0.2f, false, true}, {1.0f, false, true}, {0.1f, true, false}, {0.1f, false, true}}},
        {"one long frame opens it", false, {{3.0f, false, true}}},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        TimeIntervalProxy gate(0.2f, c.startCheck);
        EXPECT_EQ(gate.CanCheck, c.startCheck);
        EXPECT_EQ(gate.timer, 0);
        int i = 0;
        for (const GateStep& s : c.steps) {
            SCOPED_TRACE(testing::Message() << "step " << i++);
            // Closing comes before the update, so this step's own time already counts: 0.1, 0.05
            // and 0.05 s open the gate on the third step.
            if (s.closeFirst) gate.CanCheck = false;
            gate.Update(s.dt);
            EXPECT_EQ(gate.CanCheck, s.openAfter);
            if (gate.CanCheck) {
                // Time beyond the interval is dropped: a frame of 3 s opens the gate once and
                // leaves no credit of 2.8 s towards the next wait.
                EXPECT_EQ(gate.timer, 0) << "the count starts over when it opens";
            }
        }
    }
}

} // namespace
