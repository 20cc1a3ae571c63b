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
    long salesBefore = port.sales;
    uint64_t saleAllocsBefore = port.saleAllocations;
    for (auto _ : state)
        port.Frame();
    uint64_t after = bench::AllocationCount();
    bench::ArmAllocationTrace(false);
    uint64_t saleAllocs = port.saleAllocations - saleAllocsBefore;
    long sales = port.sales - salesBefore;
    state.counters["allocs/frame"] =
        benchmark::Counter(double(after - before - saleAllocs), benchmark::Counter::kAvgIterations);
    state.counters["allocs/sale"] = sales > 0 ? double(saleAllocs) / double(sales) : 0.0;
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

static void BM_PortOneHourOfPlay(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        FullPort port(bench::PortSave::Full, 0);
        state.ResumeTiming();
        uint64_t before = bench::AllocationCount();
        uint64_t salesBefore = port.saleAllocations;
        uint64_t savesBefore = port.saveAllocations;
        for (int i = 0; i < 60 * 60 * 60; ++i)
            port.Frame();
        uint64_t after = bench::AllocationCount();
        state.counters["allocs/frame"] =
            double(after - before - (port.saleAllocations - salesBefore) - (port.saveAllocations - savesBefore)) /
            (60.0 * 60 * 60);
        state.counters["sales"] = double(port.sales);
        state.counters["money"] = WorldMgr::Instance().Money();
    }
    // Run alone (scripts/bench does), this is the peak of an hour of headless play.
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_PortOneHourOfPlay)->Iterations(1)->Unit(benchmark::kSecond);
