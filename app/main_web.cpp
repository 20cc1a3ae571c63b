// Quayside in the browser: the page passes its URL's options as arguments (see
// src/platform/web/index.html); the save lives in IndexedDB under /save, the content in the page's
// data package under /content.

#include "platform/GameCommandLine.h"
#include "platform/web/WebApp.h"

#include <CLI/CLI.hpp>
#include <string>

namespace {

constexpr const char* SAVE_DIR = "/save";
constexpr const char* CONTENT_DIR = "/content";

// Lives on after main returns: the browser runs its frames.
WebApp g_app;

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Quayside, an idle container-port game, in the browser"};
    WebOptions options;
    std::string script;
    app.add_option("--script", script, "Script of commands to run (a file of the page's file system)");
    GameCommandLine gameOptions;
    gameOptions.AddTo(app, "Seconds a simulated advert plays (default 3)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : EXIT_USAGE;
    }

    options.game.dataDir = SAVE_DIR;
    options.game.contentDir = CONTENT_DIR;
    if (!script.empty()) options.script = script;
    options.game.adSeconds = 3;
    gameOptions.ApplyTo(options.game);
    return g_app.Start(options);
}
