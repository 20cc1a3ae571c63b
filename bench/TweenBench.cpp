// Tween costs in steady play: a frame of many running tweens, and a tween's whole life (start, first
// step, completion). Both should allocate nothing once the pool has grown to its peak.

#include "AllocCounter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// Averages over the iterations whatever was allocated since `before`. Callers take `before` after
// their warm-up, so the growth of the pool stays out of the figure.
void SetAllocCounter(benchmark::State& state, uint64_t before) {
    state.counters["allocs/op"] =
        benchmark::Counter(double(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_TweenFrameOf1000(benchmark::State& state) {
    qs::TweenManager& manager = qs::TweenManager::Instance();
    manager.Reset();
    // The tweens' lambdas keep references into this vector, so it must not be resized while they
    // run, and the closing Reset has to drop them before it goes.
    std::vector<float> values(1000, 0.0f);
    for (float& v : values) {
        // Long enough never to end while measured.
        qs::TweenFloat([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1e9f).SetEase(qs::Ease::InOutSine);
    }
    // The first step of all 1000 is taken here, so the loop sees only tweens already under way.
    manager.Advance(FRAME, FRAME);
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        manager.Advance(FRAME, FRAME);
        benchmark::DoNotOptimize(values.data());
    }
    SetAllocCounter(state, before);
    // Each iteration counts as 1000 items, so the items per second are single tween steps, not
    // frames.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(values.size()));
    manager.Reset();
}
BENCHMARK(BM_TweenFrameOf1000);

void BM_TweenStartAndComplete(benchmark::State& state) {
    qs::TweenManager& manager = qs::TweenManager::Instance();
    manager.Reset();
    float value = 0;
    int completions = 0;
    auto startAndComplete = [&] {
        // With a duration of zero, the one Advance below carries the tween from start through
        // OnComplete.
        qs::TweenFloat([&value] { return value; }, [&value](float x) { value = x; }, 1.0f, 0.0f)
            .SetEase(qs::Ease::OutBack)
            .OnComplete([&completions] { ++completions; });
        manager.Advance(FRAME, FRAME);
    };
    // One uncounted life first, so the loop reuses what this one left in the pool.
    startAndComplete();
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        startAndComplete();
        benchmark::DoNotOptimize(value);
    }
    SetAllocCounter(state, before);
    benchmark::DoNotOptimize(completions);
    manager.Reset();
}
BENCHMARK(BM_TweenStartAndComplete);

// A path of eight points, sampled when the tween begins.
void BM_TweenPathStartAndComplete(benchmark::State& state) {
    qs::TweenManager& manager = qs::TweenManager::Instance();
    manager.Reset();
    qs::Scene::ResetCurrent();
    qs::GameObject* go = qs::GameObject::Create("container");
    const qs::Vec3 points[] = {{1, 0, 0}, {2, 1, 0}, {3, 1, 1}, {4, 0, 1},
                               {5, 0, 2}, {6, 1, 2}, {7, 1, 3}, {0, 0, 0}};
    auto startAndComplete = [&] {
        qs::TweenPath(go, points, 0.0f);
        manager.Advance(FRAME, FRAME);
    };
    startAndComplete();
    uint64_t before = bench::AllocationCount();
    for (auto _ : state)
        startAndComplete();
    SetAllocCounter(state, before);
    // The tweens go before the scene, so none is left pointing at the destroyed container.
    manager.Reset();
    qs::Scene::ResetCurrent();
}
BENCHMARK(BM_TweenPathStartAndComplete);

} // namespace
