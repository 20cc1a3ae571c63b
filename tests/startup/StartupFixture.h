/*
 * Puts the process-wide scene, singletons, clock and store into a known state around each test,
 * which then calls LoadLaunchScene before stepping the player loop with Frames.
 */
#pragma once
// Runs the real launch scene in-process on an in-memory store, for tests of the start-up and the
// game states.

#include "engine/content/Content.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Scene.h"
#include "frame/GameComponents.h"
#include "frame/Singleton.h"

#include <gtest/gtest.h>

class StartupFixture : public testing::Test {
protected:
    void SetUp() override {
        Reset();
        qs::PrefsStore::Instance().OpenInMemory();
        RegisterGameComponents();
    }
    void TearDown() override {
        // The scene and singletons go first, while the store is still open for whatever they may
        // write on the way out.
        Reset();
        qs::PrefsStore::Instance().Close();
    }
    void Reset() {
        qs::Scene::ResetCurrent();
        qs::RoutineRunner::Instance().StopAll();
        ResetAllSingletons();
        qs::Time::Reset();
        qs::Content::SetRoot(QS_CONTENT_DIR);
    }
    void LoadLaunchScene() {
        std::string error;
        ASSERT_TRUE(qs::LoadSceneFile("Scene/Launch", error)) << error;
    }
    void Frames(int n) {
        // Steps are fixed: Frames(2) passes two of 1/60 s, about 0.033 s in all, however long they
        // really take.
        for (int i = 0; i < n; ++i)
            qs::PlayerLoop::Frame(1.0f / 60.0f);
    }
};
