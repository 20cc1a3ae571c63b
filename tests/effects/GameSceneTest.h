#pragma once
// A clean game for each test of the game's small pieces: scene, clocks, routines, tweens, singletons,
// input, the advert and analytics stand-ins reset; every component type registered and the engine's
// frame systems installed; preferences in memory; a 1080 x 1920 screen. Frames run through the real
// player loop. The layer root of the screens can be copied from the launch scene, without the rest of
// that scene (no start-up, no managers).

#include "engine/content/Content.h"
#include "engine/content/Template.h"
#include "engine/core/Math.h"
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
#include "frame/Singleton.h"
#include "support/GameReset.h"
#include "ui/framework/UIRootTwoD.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace gametest {

class GameSceneTest : public testing::Test {
protected:
    void SetUp() override {
        Clean();
        qs::PrefsStore::Instance().OpenInMemory();
        RegisterGameComponents();
        InstallEngineSystems();
    }
    void TearDown() override {
        Clean();
        qs::PrefsStore::Instance().Close();
    }

    static void Clean() { testsupport::ResetGameState(); }

    static void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i)
            qs::PlayerLoop::Frame(dt);
    }
    // Frames of `dt` until the real clock reaches `seconds` (within half a frame).
    static void RunUntil(double seconds, float dt) {
        while (qs::Time::unscaledTime + dt * 0.5 < seconds)
            qs::PlayerLoop::Frame(dt);
    }

    // A copy of the launch scene's layer root (its four panels), from the game's own content.
    static UIRootTwoD* MakeLayerRoot() {
        nlohmann::json scene;
        std::string error;
        qs::Content::SetRoot(QS_CONTENT_DIR);
        EXPECT_EQ(qs::Content::LoadJson("Scene/Launch", scene, error), qs::Content::JsonStatus::Ok) << error;
        for (const nlohmann::json& node : scene["roots"]) {
            if (node.value("name", "") != "UIRootTwoD") continue;
            qs::TemplateLoad load = qs::ParseTemplate(node, "Scene/Launch#UIRootTwoD");
            EXPECT_EQ(load.status, qs::TemplateStatus::Ok) << load.error;
            if (load.status != qs::TemplateStatus::Ok) return nullptr;
            qs::Instantiate(load.value, nullptr);
            return UIRootTwoD::Instance();
        }
        ADD_FAILURE() << "the launch scene has no UIRootTwoD";
        return nullptr;
    }
};

inline testing::AssertionResult Near(qs::Vec3 actual, qs::Vec3 expected, float eps = 1e-4f) {
    if (qs::NearlyEqual(actual, expected, eps)) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

inline testing::AssertionResult Near(qs::Vec2 actual, qs::Vec2 expected, float eps = 1e-4f) {
    return Near(qs::Vec3{actual.x, actual.y, 0}, qs::Vec3{expected.x, expected.y, 0}, eps);
}

} // namespace gametest
