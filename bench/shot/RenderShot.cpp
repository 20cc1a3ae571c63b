// Pictures of the drawing benchmarks' ports, for telling whether a change to the renderer shows:
// `qs_render_shot DIR` writes full-540.png and full-1080.png (the full port after 240 steps)
// and game-540.png and game-1080.png (the launch port with the tip window on top). The game runs on
// the default seed in fixed steps of 1/60 s, so two builds draw the very same state and their pictures
// differ only where their drawing does. `qs_render_shot DIR --draw-every-step` draws every step as the
// window does, so what the renderer keeps from frame to frame (the still casters' shadow map) is in the
// picture; the game's own state then differs from a run that draws once (particles work out their
// looks only when drawn), so compare such pictures with each other.
#include "FullPort.h"
#include "OffscreenOptions.h"
#include "engine/core/Log.h"
#include "platform/render/Gl.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/WindowApp.h"
#include "support/GameReset.h"
#include "ui/framework/WindowMgr.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::filesystem::path out = argv[1];
    const bool everyStep = argc > 2 && std::string(argv[2]) == "--draw-every-step";
    std::filesystem::create_directories(out);
    for (bool full : {true, false})
        for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
            char pattern[] = "/tmp/qs-render-shot-XXXXXX";
            if (mkdtemp(pattern) == nullptr) return 1;
            WindowOptions options = bench::OffscreenOptions(w, h, pattern);
            if (full) bench::WriteFullPortSave(pattern);
            WindowApp app;
            if (app.Open(options) != EXIT_OK) return 1;
            app.host().Frame(1.0f / 60);
            if (full) bench::EnterFullPort();
            for (int i = 0; i < 240; ++i) {
                if (full) bench::KeepFullPortBoosts();
                app.host().Frame(1.0f / 60);
                if (everyStep) {
                    app.renderer().Draw(w, h);
                    glFinish();
                }
            }
            if (!full) {
                WindowMgr::Instance().OpenWindow("OrvoMsgTipWindow");
                for (int i = 0; i < 20; ++i)
                    app.host().Frame(1.0f / 60);
            }
            app.renderer().Draw(w, h);
            app.renderer().Present();
            std::string error;
            const std::string name = std::string(full ? "full-" : "game-") + std::to_string(w) + ".png";
            if (!SaveScreenshot(out / name, w, h, error)) std::fprintf(stderr, "%s\n", error.c_str());
            app.Close();
            testsupport::ResetGameState();
            std::filesystem::remove_all(pattern);
        }
    return 0;
}
