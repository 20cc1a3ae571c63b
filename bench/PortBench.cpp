// The whole port in steady play, headless: a full quay of the strongest cranes in the second world
// under both speed boosts, with ships carrying cargo and sales along the way.

#include "AllocCounter.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PrefsStore.h"
#include "frame/Send.h"
#include "frame/Singleton.h"
#include "platform/GameHost.h"
#include "port/CraneMgr.h"
#include "port/WorldMgr.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr int SELL_EVERY_FRAMES = 600;
constexpr int WARM_UP_FRAMES = 20 * 60 * 60;

std::filesystem::path MakeFullPortSave() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qs-bench-XXXXXX").string();
    std::filesystem::path dir = mkdtemp(pattern.data());
    qs::PrefsStore store;
    store.Open(dir);
    store.SetInt("World1__Unlock", 1);
    store.SetString("Crane_World1__CraneData", R"({"target":[8,8,8,8,8,8,8,8,8,8,8,8,8,8]})");
    store.SetInt("IsFirstShip", 0);
    store.SaveAll();
    store.Close();
    return dir;
}

class FullPort {
public:
    FullPort() : dir(MakeFullPortSave()) {
        GameOptions options;
        options.dataDir = dir;
        options.logLevel = qs::LogLevel::Error;
        host.Start(options);
        Frame();
        Send::SendMsg(SendType::ToWorld, {int32_t{1}});
        Send::SendMsg(SendType::OpenBoost);
        // Warm up: the pools grow until they hold what the busiest moments need (every ship model
        // more than once, the cargo of a full line); from then on play reuses what they hold.
        for (int i = 0; i < WARM_UP_FRAMES; ++i)
            Frame();
    }
    ~FullPort() {
        host.Quit();
        ResetAllSingletons();
        qs::Time::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Frame() {
        qs::Input::BeginFrame();
        // Taps keep the tap boost on, as a player drumming on the port would.
        Send::SendMsg(SendType::OpenClick);
        if (!FlyRewardMgr_BoostOpen()) Send::SendMsg(SendType::OpenBoost);
        if (++frames % SELL_EVERY_FRAMES == 0) {
            // A sale is the player's act, not frame work: its allocations (the gold's text for the
            // save) are counted apart.
            uint64_t before = bench::AllocationCount();
            WorldMgr::Instance().CollectMoney();
            ++sales;
            saleAllocations += bench::AllocationCount() - before;
        }
        host.Frame(DT);
    }

private:
    static bool FlyRewardMgr_BoostOpen();
    std::filesystem::path dir;
    GameHost host;
    long frames = 0;

public:
    long sales = 0;
    uint64_t saleAllocations = 0;
};

} // namespace

#include "boosts/FlyRewardMgr.h"

bool FullPort::FlyRewardMgr_BoostOpen() {
    return FlyRewardMgr::Instance().BoostOpen;
}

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
BENCHMARK(BM_PortFrameFullQuay)->Unit(benchmark::kMicrosecond);

static void BM_PortOneHourOfPlay(benchmark::State& state) {
    for (auto _ : state) {
        FullPort port;
        uint64_t before = bench::AllocationCount();
        for (int i = 0; i < 60 * 60 * 60; ++i)
            port.Frame();
        uint64_t after = bench::AllocationCount();
        state.counters["allocs/frame"] = double(after - before - port.saleAllocations) / (60.0 * 60 * 60);
        state.counters["sales"] = double(port.sales);
        state.counters["money"] = WorldMgr::Instance().Money();
    }
}
BENCHMARK(BM_PortOneHourOfPlay)->Iterations(1)->Unit(benchmark::kSecond);
