/*
 * Checks how the routine runner starts, resumes, stops and ends coroutines. Start runs a routine
 * up to its first wait, and the fixture's Frames then advances the game so that due routines go
 * on. The small routines below report through pointers to the test's locals, as counters, flags or
 * a journal of lines, so those locals must stay alive while the routine can still run. All tests
 * reach the runner through one shared instance, and the checks on RunningCount count every routine
 * in it.
 */
#include "engine/routine/RoutineRunner.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "scene/FoundationTest.h"

#include <stdexcept>
#include <string>
#include <vector>

using qs::Routine;
using qs::RoutineHandle;
using qs::RoutineRunner;
using qs::Time;

namespace {

RoutineRunner& Runner() {
    return RoutineRunner::Instance();
}

// Sets its flag when destroyed, to tell when a routine's locals are gone.
struct DestroyProbe {
    bool* destroyed;
    ~DestroyProbe() { *destroyed = true; }
};

// Never ends by itself. The counter is one for the start plus one for each resumption, so a test
// can tell exactly how often it was resumed.
Routine CountFrames(int* steps) {
    for (;;) {
        ++*steps;
        co_await qs::WaitFrame{};
    }
}

Routine WaitThenMark(float seconds, bool realtime, int64_t* resumedAt) {
    if (realtime)
        co_await qs::WaitSecondsRealtime{seconds};
    else
        co_await qs::WaitSeconds{seconds};
    *resumedAt = Time::frameCount;
}

// With zero frames there is no wait at all, and the routine ends inside Start.
Routine FramesThenEnd(int frames, std::vector<std::string>* journal, const char* name) {
    for (int i = 0; i < frames; ++i)
        co_await qs::WaitFrame{};
    journal->push_back(std::string(name) + " ends at " + std::to_string(Time::frameCount));
}

// Takes a pointer to the handle and reads it only on reaching the wait, so the handle may be
// filled in after this routine was created.
Routine AwaitRoutine(const RoutineHandle* target, std::vector<std::string>* journal) {
    journal->push_back("waiting");
    co_await qs::WaitRoutine{*target};
    journal->push_back("resumed at " + std::to_string(Time::frameCount));
}

// Waits a frame first, so that it can be started before the routine it then waits for.
Routine AwaitRoutineNextFrame(const RoutineHandle* target, std::vector<std::string>* journal) {
    co_await qs::WaitFrame{};
    journal->push_back("waiting");
    co_await qs::WaitRoutine{*target};
    journal->push_back("resumed at " + std::to_string(Time::frameCount));
}

// The probe lives in the coroutine's frame, so its flag turns true only when that frame's locals
// are destroyed. `resumed` turns true only if the ten-second wait runs out.
Routine HoldProbe(bool* destroyed, bool* resumed) {
    DestroyProbe probe{destroyed};
    co_await qs::WaitSeconds{10};
    *resumed = true;
}

Routine Throwing(bool* destroyed) {
    DestroyProbe probe{destroyed};
    // Waiting first makes the throw happen during a frame's resumption and not inside Start.
    co_await qs::WaitFrame{};
    throw std::runtime_error("boom");
}

} // namespace

class RoutineRunnerTest : public FoundationTest {};

TEST_F(RoutineRunnerTest, StartRunsToTheFirstWaitAndWaitFrameResumesOncePerFrame) {
    int steps = 0;
    RoutineHandle h = Runner().Start(CountFrames(&steps));
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(Runner().IsRunning(h));
    Frames(1);
    EXPECT_EQ(steps, 2);
    Frames(3);
    // One step from Start, one from the first frame and three from the next three.
    EXPECT_EQ(steps, 5);
}

TEST_F(RoutineRunnerTest, WaitSecondsCountsGameTimeAndWaitSecondsRealtimeRealTime) {
    struct Case {
        const char* name;
        float timeScale;
        bool realtime;
        float seconds;
        int64_t resumeFrame; // frames of 0.25 real seconds after the wait begins
    };
    // At half speed each 0.25 s frame adds 0.125 s of game time, so one second takes 8 frames; at
    // double speed it adds 0.5 s and takes 2. Real time ignores the scale, so 0.5 s passes in 2
    // frames even while paused. All steps are exact binary fractions, so no rounding can shift a
    // frame.
    const Case cases[] = {
        {"game time", 1.0f, false, 1.0f, 4},
        {"half speed", 0.5f, false, 1.0f, 8},
        {"double speed", 2.0f, false, 1.0f, 2},
        {"zero seconds waits a frame", 1.0f, false, 0.0f, 1},
        {"realtime at half speed", 0.5f, true, 1.0f, 4},
        {"realtime while paused", 0.0f, true, 0.5f, 2},
    };
    for (const Case& c : cases) {
        ResetWorld();
        // Game time and real time part ways first, so a wait that reads the wrong clock shows.
        Time::timeScale = 3;
        // Three frames at triple speed add 2.25 s of game time but only 0.75 s of real time.
        Frames(3, 0.25f);
        Time::timeScale = c.timeScale;
        int64_t resumedAt = -1;
        Runner().Start(WaitThenMark(c.seconds, c.realtime, &resumedAt));
        // Stops one frame short of the expected one, to catch an early wake-up. At half speed that
        // is 7 frames, and the eighth must then resume the routine at frame 3 + 8 = 11.
        for (int64_t f = 1; f < c.resumeFrame; ++f)
            Frames(1, 0.25f);
        EXPECT_EQ(resumedAt, -1) << c.name << ": resumed early";
        Frames(1, 0.25f);
        EXPECT_EQ(resumedAt, 3 + c.resumeFrame) << c.name;
        EXPECT_EQ(Runner().RunningCount(), 0u) << c.name;
    }
}

TEST_F(RoutineRunnerTest, WaitSecondsNeverEndsWhileGameTimeIsStopped) {
    Time::timeScale = 0;
    int64_t resumedAt = -1;
    Runner().Start(WaitThenMark(0.5f, false, &resumedAt));
    // This is 25 real seconds, far more than the half second waited for, so a wait on real time
    // would have ended.
    Frames(100, 0.25f);
    EXPECT_EQ(resumedAt, -1);
}

TEST_F(RoutineRunnerTest, WaitRoutineResumesInTheFrameTheTargetEnds) {
    // The waiter comes first in resumption order, so only the end of the target can wake it this frame.
    std::vector<std::string> journal;
    // Still null when the waiter starts. It is assigned before the first frame, which is when the
    // waiter reads it.
    RoutineHandle target;
    Runner().Start(AwaitRoutineNextFrame(&target, &journal));
    target = Runner().Start(FramesThenEnd(3, &journal, "target"));
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"waiting"}));
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"waiting", "target ends at 3", "resumed at 3"}));
    EXPECT_EQ(Runner().RunningCount(), 0u);
}

TEST_F(RoutineRunnerTest, WaitRoutineOnAFinishedOrNullRoutineDoesNotWait) {
    std::vector<std::string> journal;
    // The routine has already ended when Start returns, so the handle refers to a finished routine
    // from the beginning.
    RoutineHandle finished = Runner().Start(FramesThenEnd(0, &journal, "done"));
    ASSERT_FALSE(Runner().IsRunning(finished));
    Runner().Start(AwaitRoutine(&finished, &journal));
    RoutineHandle none;
    Runner().Start(AwaitRoutine(&none, &journal));
    // No frame is run in this test, so both waiters must have passed their wait and ended inside
    // Start, at frame 0.
    EXPECT_EQ(journal, (std::vector<std::string>{"done ends at 0", "waiting", "resumed at 0", "waiting",
                                                 "resumed at 0"}));
    EXPECT_EQ(Runner().RunningCount(), 0u);
}

TEST_F(RoutineRunnerTest, StopDestroysAWaitingRoutinesLocalsAndItIsNotResumed) {
    bool destroyed = false, resumed = false;
    RoutineHandle h = Runner().Start(HoldProbe(&destroyed, &resumed));
    Frames(1);
    EXPECT_FALSE(destroyed);
    Runner().Stop(h);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(Runner().IsRunning(h));
    // Twenty seconds in one frame would end the ten-second wait if the stopped routine were still
    // scheduled.
    Frames(1, 20.0f);
    EXPECT_FALSE(resumed);
}

TEST_F(RoutineRunnerTest, StoppingARoutineResumesItsWaitersAtOnce) {
    std::vector<std::string> journal;
    bool destroyed = false, resumed = false;
    RoutineHandle target = Runner().Start(HoldProbe(&destroyed, &resumed));
    Runner().Start(AwaitRoutine(&target, &journal));
    Frames(2);
    Runner().Stop(target);
    // The waiter is resumed inside Stop itself, still in frame 2, and a stopped target counts as
    // ended for it.
    EXPECT_EQ(journal, (std::vector<std::string>{"waiting", "resumed at 2"}));
    EXPECT_EQ(Runner().RunningCount(), 0u);
}

TEST_F(RoutineRunnerTest, ARoutineStartedFromUpdateWaitsForTheNextFrame) {
    int steps = 0;
    auto* probe = qs::GameObject::Create("Starter")->AddComponent<LifecycleProbe>("s");
    probe->onUpdate = [&] {
        if (Time::frameCount == 2) Runner().Start(CountFrames(&steps));
    };
    Frames(2);
    // A count of 2 here would mean that the routine was resumed in the same frame that started it.
    EXPECT_EQ(steps, 1);
    Frames(1);
    EXPECT_EQ(steps, 2);
}

TEST_F(RoutineRunnerTest, StopOfAFinishedRoutineLeavesTheRoutineInItsSlotAlone) {
    std::vector<std::string> journal;
    // This routine ends inside Start, which frees its slot for the next one. The stale handle must
    // then not match the newcomer, however often it is stopped.
    RoutineHandle old = Runner().Start(FramesThenEnd(0, &journal, "old"));
    int steps = 0;
    RoutineHandle fresh = Runner().Start(CountFrames(&steps));
    Runner().Stop(old);
    Runner().Stop(old);
    EXPECT_TRUE(Runner().IsRunning(fresh));
    Frames(1);
    EXPECT_EQ(steps, 2);
}

TEST_F(RoutineRunnerTest, ARoutineCanStopItselfAndEndsAtItsNextWait) {
    RoutineHandle self;
    std::vector<std::string> journal;
    // Everything the coroutine needs comes in as parameters, which are copied into its frame.
    // Captures would stay in the lambda object and depend on its lifetime.
    auto stopper = [](RoutineHandle* me, std::vector<std::string>* out) -> Routine {
        // Start has to return before `self` is set, so the routine must wait once before it reads
        // its own handle.
        co_await qs::WaitFrame{};
        // Stop returns to the running body, which goes on to its next wait and is never resumed
        // from there. So "after stop" is logged and "resumed" is not.
        RoutineRunner::Instance().Stop(*me);
        out->push_back("after stop");
        co_await qs::WaitFrame{};
        out->push_back("resumed");
    };
    self = Runner().Start(stopper(&self, &journal));
    Frames(1);
    EXPECT_FALSE(Runner().IsRunning(self));
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"after stop"}));
}

TEST_F(RoutineRunnerTest, ANullRoutineIsRefused) {
    qs::LogCapture cap;
    // A default-made Routine has no coroutine behind it. Start answers with a null handle and one
    // logged error, and adds nothing to the running count.
    RoutineHandle h = Runner().Start(Routine{});
    EXPECT_TRUE(h.IsNull());
    EXPECT_EQ(cap.Count(qs::LogLevel::Error, "routine is null"), 1);
    EXPECT_EQ(Runner().RunningCount(), 0u);
}

TEST_F(RoutineRunnerTest, ARoutineStartedDuringResumeAllWaitsForTheNextPass) {
    int childSteps = 0;
    auto parent = [](int* steps) -> Routine {
        co_await qs::WaitFrame{};
        RoutineRunner::Instance().Start(CountFrames(steps));
    };
    Runner().Start(parent(&childSteps));
    Frames(1);
    // The child ran to its first wait inside Start, but the pass that was resuming its parent did
    // not pick it up as well; otherwise this would be 2.
    EXPECT_EQ(childSteps, 1);
    Frames(1);
    EXPECT_EQ(childSteps, 2);
}

TEST_F(RoutineRunnerTest, AnExceptionIsLoggedAndEndsOnlyThatRoutine) {
    bool destroyed = false;
    int steps = 0;
    RoutineHandle failing = Runner().Start(Throwing(&destroyed));
    // Started after the failing routine, so its second step shows that the exception did not cut
    // short the rest of the frame's resumptions.
    Runner().Start(CountFrames(&steps));
    qs::LogCapture cap;
    Frames(1);
    EXPECT_EQ(cap.Count(qs::LogLevel::Error, "routine failed: boom"), 1);
    EXPECT_FALSE(Runner().IsRunning(failing));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(Runner().RunningCount(), 1u);
}
