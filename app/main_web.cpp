// Quayside in the browser: the page passes its URL's options as arguments (see
// src/platform/web/index.html); the save lives in IndexedDB under /save, the content in the page's
// data package under /content.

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
    std::string script, ads = "ready", lang, logLevel = "info";
    float adSeconds = 3;
    app.add_option("--script", script, "Script of commands to run (a file of the page's file system)");
    app.add_option("--seed", options.game.seed, "Seed of the random numbers");
    app.add_option("--ads", ads, "Adverts: ready, none (never loaded) or fail (fail to show)")
        ->check(CLI::IsMember({"ready", "none", "fail"}));
    app.add_option("--ad-seconds", adSeconds, "Seconds a simulated advert plays")->check(CLI::NonNegativeNumber);
    app.add_option("--lang", lang, "Language of the screens: en or zh")->check(CLI::IsMember({"en", "zh"}));
    app.add_option("--log-level", logLevel, "Lowest log level printed: info, warn or error")
        ->check(CLI::IsMember({"info", "warn", "warning", "error"}));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : EXIT_USAGE;
    }

    options.game.dataDir = SAVE_DIR;
    options.game.contentDir = CONTENT_DIR;
    if (!script.empty()) options.script = script;
    qs::log::ParseLevel(logLevel, options.game.logLevel);
    qs::ParseAdMode(ads, options.game.adMode);
    options.game.adSeconds = adSeconds;
    if (!lang.empty()) options.game.language = LangMgr::Parse(lang);
    return g_app.Start(options);
}
