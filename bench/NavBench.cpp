// Navigation: one frame of 20 dock workers walking the quay of the first world (avoidance on, new
// destinations planned as they arrive), and path queries on that quay: from one end to the other round
// every crane's truck lane (the longest there is), and from one workers' spot to the next (the usual).

#include "AllocCounter.h"
#include "engine/core/Time.h"
#include "engine/nav/Nav.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

constexpr int AGENTS = 20;
// The south quay's two ends, behind the cranes at the height of the workers' spots.
constexpr qs::Vec3 WEST{-112, 0, -24.5f};
constexpr qs::Vec3 EAST{4, 0, -24.5f};

std::shared_ptr<const qs::NavGround> QuayGround(benchmark::State& state) {
    qs::NavGroundLoad load = qs::LoadNavGround("Nav/World_0");
    if (load.status != qs::NavGroundStatus::Ok) state.SkipWithError(("Nav/World_0: " + load.error).c_str());
    return load.value;
}

void BM_NavWalkFrame(benchmark::State& state) {
    qs::Scene::ResetCurrent();
    qs::Time::Reset();
    auto ground = QuayGround(state);
    if (!ground) return;
    qs::GameObject* quay = qs::GameObject::Create("Quay");
    quay->AddComponent<qs::NavSurface>()->SetGround(ground);
    std::vector<qs::NavAgent*> agents;
    for (int i = 0; i < AGENTS; ++i) {
        qs::GameObject* go = qs::GameObject::Create("Worker_" + std::to_string(i));
        // Spread over the eight bays between the truck lanes, half of them heading each way.
        float bay = -107.5f + 15.0f * static_cast<float>(i % 8);
        float row = static_cast<float>(i / 8);
        go->transform().SetPosition({bay + 1.2f * row - 1.2f, 0, -22.0f - 2.5f * row});
        auto* a = go->AddComponent<qs::NavAgent>();
        a->speed = 2;
        a->acceleration = 1e9f;
        a->angularSpeed = 1e9f;
        a->radius = 0.15f;
        a->avoidance = qs::NavAvoidance::High;
        a->SetDestination(i % 2 == 0 ? EAST : WEST);
        agents.push_back(a);
    }
    qs::Time::Advance(1.0f / 60.0f);
    qs::NavWorld& world = qs::NavWorld::Instance();
    auto step = [&] {
        world.Step();
        for (qs::NavAgent* a : agents)
            if (!a->hasPath()) a->SetDestination(a->destination().x < -50 ? EAST : WEST);
    };
    for (int i = 0; i < 600; ++i)
        step();

    int64_t planned = 0;
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        step();
        benchmark::ClobberMemory();
    }
    uint64_t after = bench::AllocationCount();
    for (qs::NavAgent* a : agents)
        planned += a->hasPath() ? 1 : 0;
    state.counters["allocs/op"] =
        benchmark::Counter(double(after - before), benchmark::Counter::kAvgIterations);
    state.counters["walking"] = static_cast<double>(planned);
    state.SetItemsProcessed(state.iterations() * AGENTS);
    qs::Scene::ResetCurrent();
}
BENCHMARK(BM_NavWalkFrame);

void BM_NavPath(benchmark::State& state) {
    auto ground = QuayGround(state);
    if (!ground) return;
    const qs::NavGround& g = *ground;
    qs::NavPathfinder finder;
    std::vector<qs::Vec2> corners;
    corners.reserve(64);
    // Across the quay, or between the spots either side of the crane at x = -25.
    qs::Vec3 a = state.range(0) == 0 ? WEST : qs::Vec3{-32.5f, 0, -24.5f};
    qs::Vec3 b = state.range(0) == 0 ? EAST : qs::Vec3{-17.5f, 0, -24.5f};
    qs::Vec2 from, to;
    int fromCell = 0, toCell = 0;
    if (!g.Snap({a.x, a.z}, from, fromCell) || !g.Snap({b.x, b.z}, to, toCell)) {
        state.SkipWithError("the quay's ends are off the ground");
        return;
    }
    finder.FindPath(g, from, fromCell, to, toCell, corners);

    uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        auto result = finder.FindPath(g, from, fromCell, to, toCell, corners);
        benchmark::DoNotOptimize(result);
    }
    uint64_t after = bench::AllocationCount();
    state.counters["allocs/op"] =
        benchmark::Counter(double(after - before), benchmark::Counter::kAvgIterations);
    state.counters["expanded"] = finder.lastExpansions();
    state.counters["turns"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_NavPath)->ArgName("nextSpot")->Arg(0)->Arg(1);

} // namespace
