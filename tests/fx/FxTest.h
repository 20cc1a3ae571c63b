#pragma once
// Shared ground for the particle tests: a fresh scene, clock and random seed per test, effects made
// from content as a template makes them, and frames run through the real player loop.

#include "engine/content/Template.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/fx/FxComponents.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace qs::fx_test {

constexpr float DT = 1.0f / 60.0f;

class FxTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::ResetCurrent();
        Time::Reset();
        Random::Seed(1234);
        RegisterFxComponents();
    }
    void TearDown() override {
        Scene::ResetCurrent();
        Time::Reset();
    }

    // An object named "Effect" carrying a ParticleEffect with `fields`, copied from a template under
    // `parent` (a scene root when null).
    ParticleEffect* Make(nlohmann::json fields, bool active = true, Transform* parent = nullptr) {
        fields["type"] = "ParticleEffect";
        nlohmann::json node = {
            {"name", "Effect"}, {"active", active}, {"components", nlohmann::json::array({fields})}};
        TemplateLoad load = ParseTemplate(node, "test/Effect");
        EXPECT_EQ(load.status, TemplateStatus::Ok) << load.error;
        if (load.status != TemplateStatus::Ok) return nullptr;
        GameObject* go = Instantiate(load.value, parent);
        return go->GetComponent<ParticleEffect>();
    }

    static void Frames(int n, float dt = DT) {
        for (int i = 0; i < n; ++i)
            PlayerLoop::Frame(dt);
    }
    // Frames of `dt` until the game clock reaches `seconds` (within half a frame).
    static void RunUntil(double seconds, float dt = DT) {
        while (Time::time + dt * 0.5 < seconds)
            PlayerLoop::Frame(dt);
    }
};

// Settings for an effect that only bursts: no rate, long-lived, motionless particles from a point.
inline nlohmann::json BurstOnly(int count, float time = 0) {
    return {{"emissionRate", 0},    {"bursts", {{{"time", time}, {"count", count}}}},
            {"startLifetime", 100}, {"startSpeed", 0},
            {"duration", 10},       {"shape", {{"type", "point"}}}};
}

} // namespace qs::fx_test
