// Quayside: the desktop window plays the game; --headless runs it for tests and automation;
// "quayside prefs ..." reads and edits a save.

#include "platform/GameCommandLine.h"
#include "platform/PrefsTool.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/sdl/WindowRunner.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Both halves must be read to their last character: "540x960" gives 540 and 960, while "540x960px"
// fails because stoi uses 3 of the 5 characters after the x. The outputs may already be changed
// when it returns false, so a caller must give up then.
bool ParseScreen(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        size_t used = 0;
        // stoi stops quietly at the first character that is not part of the number, so the count
        // it used is compared with the length. An empty half ("x960") or a number too big for int
        // throws instead, and the catch turns that into false.
        w = std::stoi(text.substr(0, x), &used);
        if (used != x) return false;
        h = std::stoi(text.substr(x + 1), &used);
        if (used != text.size() - x - 1) return false;
    } catch (...) {
        return false;
    }
    return w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

} // namespace

int main(int argc, char** argv) {
    // Checked before the game's options exist, so the tool gets its words untouched by CLI11. With
    // nothing after "prefs", argv + 2 equals argv + argc and the list is empty.
    if (argc >= 2 && std::string(argv[1]) == "prefs") {
        std::vector<std::string> args(argv + 2, argv + argc);
        return RunPrefsTool(args, std::cout, std::cerr);
    }

    CLI::App app{"Quayside, an idle container-port game"};
    HeadlessOptions options;
    bool headless = false, fullscreen = false, offscreen = false;
    std::string dataDir, contentDir, screen, script;
    app.add_flag("--headless", headless, "Run without a window on a virtual screen");
    app.add_flag("--fullscreen", fullscreen, "Play full screen (window)");
    app.add_flag("--offscreen", offscreen,
                 "Draw the window without any display, for machines with no X (window)");
    app.add_option("--script", script, "Script of commands to run (a file, or - for standard input)");
    const double maxSeconds = 1e9;
    app.add_option("--dt", options.dt, "Fixed frame delta in seconds (headless), more than 0 and at most 1")
        ->check(SecondsValidator(0, true, 1, "more than 0 and at most 1"));
    app.add_option("--seconds", options.seconds, "Seconds of game time to run without a script")
        ->check(SecondsValidator(0, false, maxSeconds, "from 0 to 1000000000"));
    app.add_option("--data-dir", dataDir, "Folder of the save (default: the user's data folder)")
        ->check(CLI::Validator(
            [](std::string& text) { return text.empty() ? std::string("needs a folder, not \"\"") : std::string(); },
            "DIR"));
    app.add_option("--content-dir", contentDir, "Folder of the game's content");
    app.add_option("--screen", screen, "Screen size WxH: pixels headless, window points (default 540x960)");
    GameCommandLine gameOptions;
    gameOptions.AddTo(app, "Seconds a simulated advert plays (default 0 headless, 3 windowed)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit prints the help or the error and returns 0 for --help; every other code becomes
        // EXIT_USAGE.
        return app.exit(e) == 0 ? 0 : EXIT_USAGE;
    }

    if (app.count("--data-dir") > 0) options.game.dataDir = dataDir;
    if (!contentDir.empty()) options.game.contentDir = contentDir;
    if (!script.empty()) options.script = script;
    gameOptions.ApplyTo(options.game);

    if (!headless) {
        WindowOptions window;
        // Copied after ApplyTo, so the shared game options reach the window too; --dt and
        // --seconds are not passed on.
        window.game = options.game;
        window.script = options.script;
        window.fullscreen = fullscreen;
        window.offscreen = offscreen;
        // Asks whether the option was given, not what it holds, so an explicit 0 survives.
        if (!gameOptions.AdSecondsGiven()) window.game.adSeconds = 3;
        if (!screen.empty() && !ParseScreen(screen, window.width, window.height)) {
            std::cerr << "quayside: --screen takes WxH, such as 540x960" << std::endl;
            return EXIT_USAGE;
        }
        return RunWindow(window);
    }
    if (!screen.empty() && !ParseScreen(screen, options.game.screenWidth, options.game.screenHeight)) {
        std::cerr << "quayside: --screen takes WxH, such as 1080x1920" << std::endl;
        return EXIT_USAGE;
    }
    return RunHeadless(options);
}
