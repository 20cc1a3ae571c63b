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

// Every key the game keeps, with the values of a player deep into both worlds: what a few minutes of
// full play wrote, and the keys of each world and of the upgrades, the gold and the tutorial.
std::vector<qs::PrefsEntry> GameKeys() {
    std::vector<qs::PrefsEntry> entries;
    {
        bench::FullPort port(bench::PortSave::Full, 5 * 60 * 60);
        entries = qs::PrefsStore::Instance().Entries();
    }
    auto add = [&](std::string key, qs::PrefValue value) {
        for (const qs::PrefsEntry& e : entries)
            if (e.key == key) return;
        entries.push_back({std::move(key), std::move(value)});
    };
    for (int w = 0; w < 2; ++w) {
        const std::string world = "World" + std::to_string(w);
        add(world + "__Unlock", int32_t{1});
        add("Crane_" + world + "__CraneData", std::string(R"({"target":[8,8,8,8,8,8,8,8,8,8,8,8,8,8]})"));
        add(world + "__Money", std::string("123456789012.5"));
        for (const char* upgrade : {"AddCrane", "Merge", "Income"})
            add(std::string("Upgrade_") + upgrade + "_" + world + "__Level", int32_t{57});
    }
    add("Currency__Gold", std::string("98765432109876.25"));
    add("Guide__GuideOver", int32_t{1});
    add("IsOverThreeMin", int32_t{1});
    add("IsFirstShip", int32_t{0});
    add("IsShowed", int32_t{1});
    add("LEVEL", int32_t{1});
    add("LogLevel", int32_t{1});
    return entries;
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
