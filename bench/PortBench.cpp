// Frames of the whole port, headless (FullPort.h).

#include "AllocCounter.h"
#include "FullPort.h"
#include "port/CraneMgr.h"
#include "port/WorldMgr.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

using bench::FullPort;

static void BM_PortFrameFullQuay(benchmark::State& state) {
    FullPort port;
    bench::ArmAllocationTrace(true);
    uint64_t before = bench::AllocationCount();
    for (auto _ : state)
        port.Frame();
    uint64_t after = bench::AllocationCount();
    bench::ArmAllocationTrace(false);
    state.counters["allocs/frame"] = benchmark::Counter(double(after - before), benchmark::Counter::kAvgIterations);
    state.counters["cranes"] = double(CraneMgr::Instance().viewList.size());
}
BENCHMARK(BM_PortFrameFullQuay)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The first minute of a fresh save, frame by frame, main screen open (and the tutorial's hand on it).
static void BM_PortFrameFreshPort(benchmark::State& state) {
    FullPort port(bench::PortSave::Fresh, 0);
    for (auto _ : state)
        port.Frame();
}
BENCHMARK(BM_PortFrameFreshPort)->Unit(benchmark::kMicrosecond)->Iterations(60 * 60)->Repetitions(5);

// An hour of steady play, after the warm-up that fills the pools. Its allocations are the hour's whole
// count, the sales and the saves included.
static void BM_PortOneHourOfPlay(benchmark::State& state) {
    constexpr int FRAMES = 60 * 60 * 60;
    for (auto _ : state) {
        state.PauseTiming();
        FullPort port;
        state.ResumeTiming();
        const uint64_t before = bench::AllocationCount();
        const uint64_t salesBefore = port.saleAllocations, savesBefore = port.saveAllocations;
        const long sales = port.sales;
        for (int i = 0; i < FRAMES; ++i)
            port.Frame();
        state.counters["allocs/frame"] = double(bench::AllocationCount() - before) / FRAMES;
        state.counters["allocs in sales"] = double(port.saleAllocations - salesBefore);
        state.counters["allocs in saves"] = double(port.saveAllocations - savesBefore);
        state.counters["sales"] = double(port.sales - sales);
        state.counters["money"] = WorldMgr::Instance().Money();
    }
    // Run alone (scripts/bench does), this is the peak of an hour of headless play.
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_PortOneHourOfPlay)->Iterations(1)->Unit(benchmark::kSecond);
