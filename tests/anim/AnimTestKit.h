#pragma once
// Shared pieces of the animation tests: a fixture that resets the scene and keeps the test's clips by
// name, and a receiver component that records the events it is offered.

#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>
#include <string>
#include <vector>

namespace animtest {

// Records each event as "name@time"; `reply` decides whether it counts as handled (yes by default).
class Recorder final : public qs::Component, public qs::AnimationEventReceiver {
    QS_COMPONENT(Recorder)

public:
    std::vector<std::string> got;
    std::function<bool(std::string_view, const qs::AnimationEvent&)> reply;

    bool OnAnimationEvent(std::string_view name, const qs::AnimationEvent& e) override {
        got.push_back(fmt::format("{}@{}", name, e.time));
        return reply ? reply(name, e) : true;
    }
    // What was recorded since the last call.
    std::vector<std::string> Take() { return std::exchange(got, {}); }
};

struct Rig {
    qs::GameObject* go = nullptr;
    qs::AnimationPlayer* player = nullptr;
    Recorder* recorder = nullptr;
};

class AnimFixture : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static std::map<std::string, std::shared_ptr<qs::Clip>, std::less<>>& Clips() {
        static std::map<std::string, std::shared_ptr<qs::Clip>, std::less<>> clips;
        return clips;
    }
    static std::shared_ptr<qs::Clip> Resolve(std::string_view name) {
        auto it = Clips().find(name);
        return it == Clips().end() ? nullptr : it->second;
    }

    // Parses a clip and keeps it under its name for the controllers of the test.
    static std::shared_ptr<qs::Clip> AddClip(const nlohmann::json& j) {
        auto clip = std::make_shared<qs::Clip>();
        std::string error;
        EXPECT_TRUE(qs::ParseClip(j, *clip, error)) << error;
        Clips()[clip->name] = clip;
        return clip;
    }
    static std::shared_ptr<qs::Controller> MakeController(const nlohmann::json& j) {
        auto c = std::make_shared<qs::Controller>();
        std::string error;
        EXPECT_TRUE(qs::ParseController(j, *c, error)) << error;
        EXPECT_TRUE(c->ResolveClips(&Resolve));
        return c;
    }
    // A controller with one state playing `clip`.
    static std::shared_ptr<qs::Controller> OneState(const std::string& clip, float speed = 1) {
        return MakeController(
            {{"name", "Solo"}, {"states", {{{"name", "S"}, {"clip", clip}, {"speed", speed}}}}});
    }
    static Rig MakeRig(std::shared_ptr<const qs::Controller> controller, const std::string& name = "Crane") {
        Rig r;
        r.go = qs::GameObject::Create(name);
        r.recorder = r.go->AddComponent<Recorder>();
        r.player = r.go->AddComponent<qs::AnimationPlayer>();
        r.player->SetController(std::move(controller));
        return r;
    }

private:
    static void Reset() {
        qs::Scene::ResetCurrent();
        qs::Time::Reset();
        qs::AnimationLibrary::Clear();
        Clips().clear();
    }
};

} // namespace animtest
