#pragma once
// The desktop window opened in-process for a test, on SDL's offscreen driver (no display needed),
// with a fresh save, scripts run through its real frame loop, and everything reset afterwards.

#include "platform/script/ScriptRunner.h"
#include "platform/sdl/WindowApp.h"
#include "support/TempDir.h"
#include "template/LangMgr.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

class WindowTest : public testing::Test {
protected:
    // Opens the window on `content` (the game's own content when empty), its screens in `language`.
    void Open(const std::filesystem::path& content = {}, int width = 540, int height = 960,
              Language language = Language::English);
    void TearDown() override;
    // Runs `script` to its end through the window's loop; returns the script's exit code. `extend`
    // adds the test's own commands; "open WINDOW" is always there.
    int Run(const std::string& script, const std::function<void(ScriptRunner&)>& extend = {});

    testsupport::TempDir data;
    WindowApp app;
    std::ostringstream out, err;
};
