/*
 * Checks that a delayed action runs once, after its delay in scaled game time, and that its
 * routine then leaves the runner.
 */
#include "frame/ToolMgr.h"

#include "scene/FoundationTest.h"

class ToolMgrDelay : public FoundationTest {};

TEST_F(ToolMgrDelay, RunsTheActionOnceTheDelayHasPassedInGameTime) {
    struct Case {
        float timeScale;
        int frames; // frames of 0.25 real seconds until the action runs
    };
    // At scale 0.5 a frame of 0.25 real seconds adds 0.125 game seconds, so a delay of 1 takes 8
    // frames instead of 4.
    for (Case c : {Case{1.0f, 4}, Case{0.5f, 8}}) {
        ResetWorld();
        qs::Time::timeScale = c.timeScale;
        int calls = 0;
        ToolMgr::Instance().DelayCallBack([&] { ++calls; }, 1.0f);
        EXPECT_EQ(calls, 0);
        Frames(c.frames - 1, 0.25f);
        EXPECT_EQ(calls, 0) << "scale " << c.timeScale;
        Frames(1, 0.25f);
        EXPECT_EQ(calls, 1) << "scale " << c.timeScale;
        Frames(8, 0.25f);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(qs::RoutineRunner::Instance().RunningCount(), 0u);
    }
}

TEST_F(ToolMgrDelay, ANullActionJustEnds) {
    ToolMgr::Instance().DelayCallBack(nullptr, 0.5f);
    EXPECT_EQ(qs::RoutineRunner::Instance().RunningCount(), 1u);
    Frames(2, 0.25f);
    EXPECT_EQ(qs::RoutineRunner::Instance().RunningCount(), 0u);
}
