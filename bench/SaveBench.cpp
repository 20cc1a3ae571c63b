// The save flush: every key the game writes in play, each changed, written to the SQLite file in one
// transaction by SaveAll.

#include "FullPort.h"
#include "engine/prefs/PrefsStore.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Every key and value the game has written after a few minutes of full play.
std::vector<qs::PrefsEntry> GameKeys() {
    bench::FullPort port(bench::PortSave::Full, 5 * 60 * 60);
    return qs::PrefsStore::Instance().Entries();
}

void Write(qs::PrefsStore& store, const std::vector<qs::PrefsEntry>& entries, int round) {
    for (const qs::PrefsEntry& e : entries) {
        if (const auto* i = std::get_if<int32_t>(&e.value))
            store.SetInt(e.key, *i + round % 2);
        else if (const auto* f = std::get_if<float>(&e.value))
            store.SetFloat(e.key, *f + static_cast<float>(round % 2));
        else
            store.SetString(e.key, std::get<std::string>(e.value) + (round % 2 ? " " : ""));
    }
}

} // namespace

static void BM_SaveFlushEveryKey(benchmark::State& state) {
    const std::vector<qs::PrefsEntry> entries = GameKeys();
    std::string pattern = (std::filesystem::temp_directory_path() / "qs-bench-save-XXXXXX").string();
    std::filesystem::path dir = mkdtemp(pattern.data());
    {
        qs::PrefsStore store;
        store.Open(dir);
        int round = 0;
        for (auto _ : state) {
            Write(store, entries, ++round);
            auto start = std::chrono::steady_clock::now();
            bool saved = store.SaveAll();
            auto end = std::chrono::steady_clock::now();
            if (!saved) state.SkipWithError("SaveAll failed");
            state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        }
        state.counters["keys"] = static_cast<double>(entries.size());
        store.Close();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_SaveFlushEveryKey)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5);
