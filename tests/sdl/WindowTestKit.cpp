/*
 * Open fills the options and starts the fixture's app, Run steps that same app frame by frame
 * under a script, and TearDown closes it before the game's globals are reset.
 */
#include "sdl/WindowTestKit.h"

#include "engine/core/Screen.h"
#include "support/GameReset.h"
#include "ui/framework/WindowMgr.h"

#include <istream>

void WindowTest::Open(const std::filesystem::path& content, int width, int height, Language language) {
    WindowOptions options;
    options.offscreen = true;
    options.width = width;
    options.height = height;
    options.game.dataDir = data.Path();
    options.game.logLevel = qs::LogLevel::Error;
    options.game.language = language;
    if (!content.empty()) options.game.contentDir = content;
    // A failed ASSERT returns from Open alone; the calling test carries on.
    ASSERT_EQ(app.Open(options), EXIT_OK);
}

void WindowTest::TearDown() {
    app.Close();
    testsupport::ResetGameState();
    // ResetGameState does not touch this flag, so a quit requested in one test would carry into
    // the next.
    qs::Screen::quitRequested = false;
}

int WindowTest::Run(const std::string& script, const std::function<void(ScriptRunner&)>& extend) {
    std::istringstream in(script);
    ScriptRunner runner(in, out, err);
    app.AddCommands(runner);
    runner.AddCommand("open", 1, [](std::span<const std::string_view> args) {
        WindowMgr::Instance().OpenWindow(args[0]);
        return std::string();
    });
    if (extend) extend(runner);
    while (app.Frame(&runner)) {
    }
    return runner.ExitCode();
}
