// Steady-state costs of the foundation: the bus, both pools, routine resumption and the delay timer.
// Each reports its heap allocations per operation, which steady play keeps at zero.

#include "AllocCounter.h"
#include "assets/BaseComponentPool.h"
#include "assets/ObjectPool.h"
#include "engine/content/Template.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Scene.h"
#include "frame/Send.h"
#include "frame/ToolMgr.h"

#include <benchmark/benchmark.h>

namespace {

// Routines stop first, while the objects and singletons they may point to still exist. Benchmarks
// call it at both ends, so that neither an earlier run nor this one leaves anything behind for the
// next.
void FreshWorld() {
    qs::RoutineRunner::Instance().StopAll();
    qs::Scene::ResetCurrent();
    ResetAllSingletons();
    qs::Time::Reset();
}

void ReportAllocs(benchmark::State& state, uint64_t before) {
    // Read before the counter is stored, because adding an entry to the counters map allocates and
    // would otherwise be counted.
    uint64_t after = bench::AllocationCount();
    state.counters["allocs/op"] =
        benchmark::Counter(double(after - before), benchmark::Counter::kAvgIterations);
}

struct GoldListener {
    double balance = 0;
    void OnGoldChange(MsgArgs args) { balance += ArgDouble(args, 1); }
};

void BM_BusSendToThreeListeners(benchmark::State& state) {
    FreshWorld();
    GoldListener listeners[3];
    for (auto& l : listeners)
        Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Of<&GoldListener::OnGoldChange>(&l));
    // One send before the count starts, so that anything set up on first use is left out. The
    // other benchmarks here warm up in the same way.
    Send::SendMsg(SendType::GoldChange, {1.0, 2.0});
    uint64_t before = bench::AllocationCount();
    for (auto _ : state)
        Send::SendMsg(SendType::GoldChange, {1.0, 2.0});
    ReportAllocs(state, before);
    benchmark::DoNotOptimize(listeners[0].balance);
    FreshWorld();
}
BENCHMARK(BM_BusSendToThreeListeners);

void BM_ObjectPoolGetRecycle(benchmark::State& state) {
    FreshWorld();
    ObjectPool& pool = ObjectPool::Instance();
    pool.Init();
    auto json = nlohmann::json::parse(R"({"name": "container_1", "scale": [1, 1, 2],
        "children": [{"name": "Door", "position": [0, 0, 1]}]})");
    // Entered under the very name that Get is asked for below.
    pool.GODic.emplace("container_1", qs::ParseTemplate(json, "Prefab/Container/container_1").value);
    qs::GameObject* ship = qs::GameObject::Create("Ship");
    // Leaves one finished object in the pool. The loop holds only one at a time and gives it back
    // before asking again, so one is enough for every iteration.
    pool.Recycle(pool.Get("Container", "container_1", &ship->transform(), true), true);
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        qs::GameObject* go = pool.Get("Container", "container_1", &ship->transform(), true);
        pool.Recycle(go, true);
    }
    ReportAllocs(state, before);
    FreshWorld();
}
BENCHMARK(BM_ObjectPoolGetRecycle);

struct PooledInfo : ComponentItem {
    int level = 0;
    // The base clears its own part first; a derived item has to call it, or the base's fields
    // would keep their old values.
    void ClearData() override {
        ComponentItem::ClearData();
        level = 0;
    }
};

// The pool is a local, not a singleton, so no FreshWorld is needed around it.
void BM_ComponentPoolGetRecycle(benchmark::State& state) {
    BaseComponentPool<PooledInfo> pool;
    pool.Recycle(pool.Get());
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        PooledInfo* info = pool.Get();
        info->level = 3;
        pool.Recycle(info);
    }
    ReportAllocs(state, before);
}
BENCHMARK(BM_ComponentPoolGetRecycle);

// Never finishes by itself: it ends when StopAll drops it, and the counter it points to must live
// until then.
qs::Routine EveryFrame(int64_t* steps) {
    for (;;) {
        ++*steps;
        co_await qs::WaitFrame{};
    }
}

void BM_RoutineResume(benchmark::State& state) {
    FreshWorld();
    int64_t steps = 0;
    qs::RoutineRunner& runner = qs::RoutineRunner::Instance();
    // Started before the count, so the coroutine's own frame is not charged to the resumptions.
    runner.Start(EveryFrame(&steps));
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        // No game loop runs here, so the frame number is moved on by hand before each resume to
        // let WaitFrame see a new frame.
        ++qs::Time::frameCount;
        runner.ResumeAll();
    }
    ReportAllocs(state, before);
    benchmark::DoNotOptimize(steps);
    FreshWorld();
}
BENCHMARK(BM_RoutineResume);

// Measures a delay's whole life: with a delay of 0, the action is expected to run in the ResumeAll
// of the next frame, inside the same iteration.
void BM_DelayCallBackStartToFinish(benchmark::State& state) {
    FreshWorld();
    int64_t calls = 0;
    ToolMgr& tools = ToolMgr::Instance();
    qs::RoutineRunner& runner = qs::RoutineRunner::Instance();
    tools.DelayCallBack([&calls] { ++calls; }, 0.0f);
    ++qs::Time::frameCount;
    runner.ResumeAll();
    uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        tools.DelayCallBack([&calls] { ++calls; }, 0.0f);
        ++qs::Time::frameCount;
        runner.ResumeAll();
    }
    ReportAllocs(state, before);
    // The extra one is the warm-up call: 1000 iterations must give 1001. A delay that had not
    // finished in its iteration would make the timing meaningless, so the run is reported as an
    // error.
    if (calls != static_cast<int64_t>(state.iterations()) + 1) state.SkipWithError("an action did not run");
    FreshWorld();
}
BENCHMARK(BM_DelayCallBackStartToFinish);

} // namespace
