// Animation costs in steady play: a frame of many players looping a clip with events and curves, and a
// frame of players whose controllers keep switching states. Neither should allocate once every clip has
// been played once.

#include "AllocCounter.h"
#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Sits on the same object as the AnimationPlayer and counts each event, whatever its function
// name.
class EventCounter final : public qs::Component, public qs::AnimationEventReceiver {
    QS_COMPONENT(EventCounter)

public:
    int64_t count = 0;
    bool OnAnimationEvent(std::string_view, const qs::AnimationEvent&) override {
        ++count;
        return true;
    }
};

// Shared by AddClip, which fills it, and ResolveBenchClip, which looks clips up for the
// controller. std::less<> lets a string_view be looked up without building a std::string.
std::map<std::string, std::shared_ptr<qs::Clip>, std::less<>>& BenchClips() {
    static std::map<std::string, std::shared_ptr<qs::Clip>, std::less<>> clips;
    return clips;
}

std::shared_ptr<qs::Clip> ResolveBenchClip(std::string_view name) {
    auto it = BenchClips().find(name);
    return it == BenchClips().end() ? nullptr : it->second;
}

// Filed under the name inside the JSON; a clip already there under that name is replaced.
void AddClip(const char* json) {
    auto clip = std::make_shared<qs::Clip>();
    std::string error;
    qs::ParseClip(nlohmann::json::parse(json), *clip, error);
    BenchClips()[clip->name] = clip;
}

// Both clips go into the map before ResolveClips runs, because that is where the resolver looks
// for them. They are added for either controller, even the one that names only Work.
std::shared_ptr<qs::Controller> MakeController(const char* json) {
    AddClip(R"({"name": "Work", "length": 2, "loop": true,
        "curves": [
            {"path": "Jib", "property": "position", "interpolation": "smooth",
             "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [4, 0, 0]},
                      {"time": 2, "value": [0, 0, 0]}]},
            {"path": "Jib/Hook", "property": "rotation",
             "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 360, 0]}]}
        ],
        "events": [{"time": 0.5, "function": "OnGet"}, {"time": 1.5, "function": "OnPut"}]})");
    AddClip(R"({"name": "Get", "length": 0.5, "events": [{"time": 0.5, "function": "OnGet"}],
        "curves": [{"path": "Jib", "property": "position",
                    "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 2, 0]}]}]})");
    auto c = std::make_shared<qs::Controller>();
    std::string error;
    qs::ParseController(nlohmann::json::parse(json), *c, error);
    c->ResolveClips(&ResolveBenchClip);
    return c;
}

struct Crowd {
    // Borrowed from the scene's objects, so they must be read before the scene is reset.
    std::vector<EventCounter*> counters;
};

// The children's names have to match the curve paths in the clips: "Jib" and "Jib/Hook" are found
// from the crane that carries the player. A renamed child would leave its curve with nothing to
// move.
Crowd MakeCrowd(const std::shared_ptr<qs::Controller>& controller, int players) {
    Crowd crowd;
    for (int i = 0; i < players; ++i) {
        qs::GameObject* go = qs::GameObject::Create("Crane");
        qs::GameObject* jib = qs::GameObject::Create("Jib", &go->transform());
        qs::GameObject::Create("Hook", &jib->transform());
        crowd.counters.push_back(go->AddComponent<EventCounter>());
        auto* player = go->AddComponent<qs::AnimationPlayer>();
        player->SetController(controller);
        // Players spread over the clip, so that some fire events in every frame.
        player->Play(player->currentStateName(), static_cast<float>(i) / static_cast<float>(players));
    }
    return crowd;
}

// Starts from an empty scene, so that the stepper has only this crowd to move, and plays 240
// frames of 1/60 s before the count begins. Building the crowd and first use of the clips
// therefore stay out of the figure.
void RunFrames(benchmark::State& state, const char* controllerJson) {
    qs::Scene::ResetCurrent();
    const int players = static_cast<int>(state.range(0));
    Crowd crowd = MakeCrowd(MakeController(controllerJson), players);
    qs::AnimationStepper& stepper = qs::AnimationStepper::Instance();
    // Four seconds of play: every clip and state has been through once.
    for (int i = 0; i < 240; ++i)
        stepper.StepAll(FRAME);
    uint64_t before = bench::AllocationCount();
    for (auto _ : state)
        stepper.StepAll(FRAME);
    // kAvgIterations divides by the number of iterations: 300 allocations over 100 frames show as
    // 3.
    state.counters["allocs/op"] =
        benchmark::Counter(double(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    // Includes the warm-up's events, as the counters are not cleared in between; it shows that
    // events really fire, and is no rate.
    int64_t events = 0;
    for (EventCounter* c : crowd.counters)
        events += c->count;
    state.counters["events"] = double(events);
    // Makes the reported rate players stepped per second, not frames.
    state.SetItemsProcessed(int64_t(state.iterations()) * players);
    qs::Scene::ResetCurrent();
    // The library may call a benchmark several times while it settles the iteration count, so each
    // call leaves the map empty for the next.
    BenchClips().clear();
}

// One state and no transitions, so Work simply loops. Each player meets two events in every 2
// seconds, which for 100 players averages about 1.7 events a frame.
void BM_AnimationFrameLooping(benchmark::State& state) {
    RunFrames(state, R"({"name": "Loop", "states": [{"name": "Work", "clip": "Work"}]})");
}
BENCHMARK(BM_AnimationFrameLooping)->Arg(100);

// Each state's only transition leads to the other, so the players never settle. Their spread
// starting points keep the switches from all landing in one frame.
void BM_AnimationFrameSwitchingStates(benchmark::State& state) {
    RunFrames(
        state,
        R"({"name": "Cycle", "states": [{"name": "Work", "clip": "Work"}, {"name": "Get", "clip": "Get"}],
        "transitions": [{"from": "Work", "to": "Get", "exitTime": 0.75},
                        {"from": "Get", "to": "Work", "exitTime": 1}]})");
}
BENCHMARK(BM_AnimationFrameSwitchingStates)->Arg(100);

} // namespace
