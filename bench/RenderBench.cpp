// The renderer's full frame, offscreen on llvmpipe (OpenGL ES in software, so the figures are a floor
// for any phone's GPU): the scene walk, the sun's shadow map, the lit solids, particles and world
// texts, and the UI, drawn at 540 x 960 and at 1080 x 1920 over three ports: the full port (FullPort.h:
// fourteen cranes of the strongest level in the second world, both speed boosts, ships carrying cargo,
// the main screen open) after a few seconds of play; the game's own launch (the first world's port
// after a second of play) with the tip window open on top; and the window tests' small port, also
// with the tip on top.
//   RenderFrame/...          CPU time to issue the frame (the GPU's work is waited for untimed)
//   RenderFrameFinished/...  the frame issued and finished (glFinish): its fps is what this machine's
//                            software GL draws, its CPU time that of every thread of the process (the
//                            rasterizer's threads do most of the work)
//   RenderPlayFinished/...   the full port played a step of 1/60 s and drawn, finished: what a player's
//                            frames cost, where the cranes, trucks and ships move between frames
//   RenderWindowPlay/...     the window's own frames of the full port (real time steps, the resolve and
//                            the swap, one frame left in flight by the pacer): the rate a player sees,
//                            where the next frame is walked and binned while the last one rasterizes
// The finished ones also report the main thread's own CPU a frame (main_ms: our code, and the driver's
// vertex shading, triangle set-up and binning, which run on the calling thread); the rest of the
// process's CPU is the rasterizer's threads.
// All report heap allocations per frame (of this program; the GL driver's own are not counted).

#include "AllocCounter.h"
#include "FullPort.h"
#include "OffscreenOptions.h"
#include "engine/core/Log.h"
#include "platform/render/Gl.h"
#include "platform/script/ScriptRunner.h"
#include "platform/sdl/WindowApp.h"
#include "support/GameReset.h"
#include "ui/framework/WindowMgr.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

enum class Port { Game, Test, Full };

// Seconds of real-time play on the full port before its frames are timed: ships come in and the
// cranes fill them.
constexpr double FULL_PORT_PLAY_SECONDS = 4.0;

class OpenWindow;
OpenWindow& Window();

// One game at a time: the window is opened again when a benchmark asks for another size or port.
class OpenWindow {
public:
    bool Ensure(Port port, int width, int height) {
        if (app && port == openPort && width == openWidth && height == openHeight) return true;
        Close();
        char pattern[] = "/tmp/qs-render-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return false;
        dataDir = pattern;
        WindowOptions options = bench::OffscreenOptions(width, height, dataDir);
        if (port == Port::Test) options.game.contentDir = QS_SDL_TEST_CONTENT;
        if (port == Port::Full) bench::WriteFullPortSave(dataDir);
        app = std::make_unique<WindowApp>();
        if (app->Open(options) != EXIT_OK) {
            app.reset();
            return false;
        }
        if (port == Port::Full)
            PlayFullPort();
        else
            PlayLaunch();
        // The game's quit must run while the systems it made are alive: before their static
        // storage goes at exit, that is after this registration.
        std::atexit([] { Window().Close(); });
        openPort = port;
        openWidth = width;
        openHeight = height;
        return true;
    }
    void Close() {
        if (!app) return;
        app->Close();
        app.reset();
        // The next game in this process starts as the first did.
        testsupport::ResetGameState();
        std::error_code ec;
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
        dataDir.clear();
    }
    WindowApp& get() { return *app; }

private:
    // A second of play, so the port is up and every mesh and glyph is made, then the tip on top.
    void PlayLaunch() {
        std::istringstream script("wait 1\n");
        std::ostringstream out, err;
        ScriptRunner runner(script, out, err);
        while (app->Frame(&runner)) {
        }
        WindowMgr::Instance().OpenWindow("OrvoMsgTipWindow");
        for (int i = 0; i < 20; ++i)
            app->Frame(nullptr);
    }
    void PlayFullPort() {
        app->Frame(nullptr);
        bench::EnterFullPort();
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(FULL_PORT_PLAY_SECONDS);
        do {
            bench::KeepFullPortBoosts();
        } while (app->Frame(nullptr) && std::chrono::steady_clock::now() < end);
    }

    std::unique_ptr<WindowApp> app;
    std::filesystem::path dataDir;
    Port openPort = Port::Game;
    int openWidth = 0, openHeight = 0;
};

OpenWindow& Window() {
    static OpenWindow window;
    return window;
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void Report(benchmark::State& state, uint64_t allocsBefore, double threadBefore) {
    state.counters["main_ms"] =
        benchmark::Counter((ThreadSeconds() - threadBefore) * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["allocs/frame"] = benchmark::Counter(double(bench::AllocationCount() - allocsBefore),
                                                        benchmark::Counter::kAvgIterations);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RenderFrame(benchmark::State& state) {
    const auto port = static_cast<Port>(state.range(0));
    const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
    if (!Window().Ensure(port, w, h)) {
        state.SkipWithError("cannot open the window offscreen");
        return;
    }
    qs::render::Renderer& renderer = Window().get().renderer();
    renderer.Draw(w, h);
    glFinish();
    const uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        renderer.Draw(w, h);
        glFlush();
        auto issued = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(issued - start).count());
        glFinish();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(double(bench::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_RenderFrameFinished(benchmark::State& state) {
    const auto port = static_cast<Port>(state.range(0));
    const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
    if (!Window().Ensure(port, w, h)) {
        state.SkipWithError("cannot open the window offscreen");
        return;
    }
    qs::render::Renderer& renderer = Window().get().renderer();
    renderer.Draw(w, h);
    glFinish();
    const uint64_t before = bench::AllocationCount();
    const double threadBefore = ThreadSeconds();
    for (auto _ : state) {
        renderer.Draw(w, h);
        glFinish();
    }
    Report(state, before, threadBefore);
}

// Frames of the full port, each made by `step` (false when the window stopped), with the boosts kept on.
template <typename Step>
void PlayFullPort(benchmark::State& state, Step step) {
    const int w = static_cast<int>(state.range(1)), h = static_cast<int>(state.range(2));
    if (!Window().Ensure(Port::Full, w, h)) {
        state.SkipWithError("cannot open the window offscreen");
        return;
    }
    WindowApp& app = Window().get();
    const uint64_t before = bench::AllocationCount();
    const double threadBefore = ThreadSeconds();
    for (auto _ : state) {
        bench::KeepFullPortBoosts();
        if (!step(app, w, h)) {
            state.SkipWithError("the window stopped");
            break;
        }
    }
    glFinish();
    Report(state, before, threadBefore);
}

void BM_RenderPlayFinished(benchmark::State& state) {
    PlayFullPort(state, [](WindowApp& app, int w, int h) {
        app.host().Frame(1.0f / 60);
        app.renderer().Draw(w, h);
        glFinish();
        return true;
    });
}

void BM_RenderWindowPlay(benchmark::State& state) {
    PlayFullPort(state, [](WindowApp& app, int, int) { return app.Frame(nullptr); });
}

void FullPortSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"port", "w", "h"});
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}})
        b->Args({static_cast<int>(Port::Full), w, h});
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"port", "w", "h"});
    for (Port port : {Port::Full, Port::Game, Port::Test})
        for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}})
            b->Args({static_cast<int>(port), w, h});
}

BENCHMARK(BM_RenderFrame)->Apply(Sizes)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RenderFrameFinished)->Apply(Sizes)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RenderPlayFinished)->Apply(FullPortSizes)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RenderWindowPlay)->Apply(FullPortSizes)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
