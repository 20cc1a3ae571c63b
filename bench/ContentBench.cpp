// Reading the largest content file, the first world's template, as a start does: nlohmann's parser
// (reader:0) against the content's own reader of plain JSON (reader:1).

#include "engine/content/JsonReader.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

void BM_ContentReadWorldJson(benchmark::State& state) {
    const std::string text =
        testsupport::ReadBytes(std::filesystem::path(QS_CONTENT_DIR) / "Prefab/World/World_0.json");
    if (text.empty()) {
        state.SkipWithError("cannot read Prefab/World/World_0.json");
        return;
    }
    const bool own = state.range(0) == 1;
    for (auto _ : state) {
        nlohmann::json j;
        if (own) {
            if (!qs::ReadPlainJson(text, j)) {
                state.SkipWithError("the reader left the world's template to nlohmann");
                return;
            }
        } else {
            j = nlohmann::json::parse(text);
        }
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

} // namespace

BENCHMARK(BM_ContentReadWorldJson)->ArgName("reader")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
