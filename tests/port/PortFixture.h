#pragma once
// The real game, started in-process from the launch scene on an in-memory store with the game's own
// content, for tests of the port: worlds, cranes, ships, containers and trucks as play runs them.
// Frames run through the real player loop, so the frame driver, routines, tweens and clip events all
// take part. The random numbers are seeded, so the ship models drawn repeat from run to run.

#include "engine/content/Content.h"
#include "engine/content/SceneFile.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Scene.h"
#include "engine/services/AdService.h"
#include "engine/services/Analytics.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "frame/GameComponents.h"
#include "frame/GameStateMgr.h"
#include "frame/Singleton.h"
#include "port/CraneMgr.h"
#include "port/ShipMgr.h"
#include "port/WorldMgr.h"
#include "support/GameReset.h"

#include <gtest/gtest.h>
#include <string>

class PortFixture : public testing::Test {
protected:
    static constexpr float DT = 1.0f / 60;

    void SetUp() override {
        Clean();
        qs::PrefsStore::Instance().OpenInMemory();
        RegisterGameComponents();
        InstallEngineSystems();
        qs::Random::Seed(1);
    }
    void TearDown() override {
        Clean();
        qs::PrefsStore::Instance().Close();
    }
    static void Clean() { testsupport::ResetGameState(); }

    // Loads the launch scene and runs frames until the game is in its main state.
    static void StartGame() {
        std::string error;
        ASSERT_TRUE(qs::LoadSceneFile("Scene/Launch", error)) << error;
        for (int i = 0; i < 30 && GameStateMgr::Instance().curState != GameState::Main; ++i)
            qs::PlayerLoop::Frame(DT);
        ASSERT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    }
    // Frames of `dt` until `seconds` more game seconds have passed (within half a frame).
    static void RunFor(double seconds, float dt = DT) {
        for (double end = qs::Time::time + seconds; qs::Time::time + dt * 0.5 < end;)
            qs::PlayerLoop::Frame(dt);
    }

    static CraneMgr& cranes() { return CraneMgr::Instance(); }
    static ShipMgr& ships() { return ShipMgr::Instance(); }
    static WorldMgr& worlds() { return WorldMgr::Instance(); }
};
