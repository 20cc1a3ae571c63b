#pragma once
// Shared ground for the navigation tests: a fresh scene and clock per test, grounds baked from JSON
// and put into the scene on a NavSurface, agents on objects of their own, and frames run through the
// real player loop.

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/nav/Nav.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace qs::nav_test {

constexpr float DT = 1.0f / 60.0f;

// An open square of ground from (0, 0) to (size, size), with the given obstacles. They come as a
// list, not as one json: a json braced round one box reads as that box under clang, an array under g++.
inline nlohmann::json OpenGround(float size, std::vector<nlohmann::json> obstacles = {}, float cellSize = 0.5f,
                                 float agentRadius = 0.15f) {
    nlohmann::json ground = {{"cellSize", cellSize},
                             {"agentRadius", agentRadius},
                             {"areas", {{{"min", {0, 0}}, {"max", {size, size}}}}}};
    ground["obstacles"] = nlohmann::json(std::move(obstacles));
    return ground;
}

inline nlohmann::json Box(float x0, float z0, float x1, float z1) {
    return {{"min", {x0, z0}}, {"max", {x1, z1}}};
}

inline std::shared_ptr<NavGround> Bake(const nlohmann::json& j) {
    auto g = std::make_shared<NavGround>();
    std::string error;
    EXPECT_TRUE(ParseNavGround(j, *g, error)) << error;
    return g;
}

// Length of a walk from `from` through `corners`, in the ground plane.
inline float WalkLength(Vec2 from, const std::vector<Vec2>& corners) {
    float total = 0;
    for (Vec2 c : corners) {
        total += Distance(from, c);
        from = c;
    }
    return total;
}

class NavTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::ResetCurrent();
        Time::Reset();
        Random::Seed(77);
        RegisterNavComponents();
    }
    void TearDown() override {
        Scene::ResetCurrent();
        Time::Reset();
    }

    // A "Ground" object at `at` whose surface carries the ground baked from `j`.
    NavSurface* MakeSurface(const nlohmann::json& j, Vec3 at = {}) {
        GameObject* go = GameObject::Create("Ground");
        go->transform().SetPosition(at);
        go->SetActive(false);
        NavSurface* s = go->AddComponent<NavSurface>();
        s->SetGround(Bake(j));
        go->SetActive(true);
        return s;
    }

    static NavAgent* MakeAgent(const std::string& name, Vec3 at, float speed = 2.0f, float radius = 0.15f,
                               NavAvoidance avoidance = NavAvoidance::None) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        NavAgent* a = go->AddComponent<NavAgent>();
        a->speed = speed;
        a->radius = radius;
        a->avoidance = avoidance;
        a->acceleration = 1e9f;
        a->angularSpeed = 1e9f;
        return a;
    }

    static void Frames(int n, float dt = DT) {
        for (int i = 0; i < n; ++i)
            PlayerLoop::Frame(dt);
    }
    // Frames until `done` holds or `seconds` of game time have passed; whether it held.
    template <typename F>
    static bool RunUntil(F&& done, double seconds, float dt = DT) {
        double end = Time::time + seconds;
        while (Time::time < end) {
            PlayerLoop::Frame(dt);
            if (done()) return true;
        }
        return false;
    }
};

} // namespace qs::nav_test
