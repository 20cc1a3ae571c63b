#pragma once
// Fixture of the foundation suites: every test starts and ends with an empty scene, stopped routines,
// fresh singletons and the clock at zero, so no state leaks from one test into the next.

#include "engine/core/Time.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Scene.h"
#include "frame/Singleton.h"
#include "scene/LifecycleProbe.h"

#include <gtest/gtest.h>

class FoundationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        LifecycleProbe::Journal().clear();
    }
    void TearDown() override { ResetWorld(); }

    static void ResetWorld() {
        qs::RoutineRunner::Instance().StopAll();
        qs::Scene::ResetCurrent();
        ResetAllSingletons();
        qs::Time::Reset();
    }

    // Runs `count` frames of `dt` real seconds.
    static void Frames(int count, float dt = 1.0f / 60) {
        for (int i = 0; i < count; ++i)
            qs::PlayerLoop::Frame(dt);
    }
};
