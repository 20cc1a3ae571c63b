// The game binary opened as a window on SDL's offscreen driver, as CI runs it: screenshots of the
// window's pixel size, and the window's own script and option errors.

#include "sdl/ScreenChecks.h"
#include "support/Process.h"

#include <gtest/gtest.h>

using testsupport::RunGame;
using testsupport::TempDir;

namespace {

// Runs the game as a separate process, with a fresh data folder for each run, and judges it from
// outside by its exit code, its output and the screenshot it leaves. Windowed builds the arguments
// shared by the tests; the script itself goes to RunGame.
std::vector<std::string> Windowed(const TempDir& data, const std::string& screen) {
    return {"--offscreen", "--data-dir", data.Str(), "--script", "-",
            "--log-level", "error",      "--screen", screen};
}

TEST(WindowProcess, ScreenshotsHaveTheWindowsPixelSize) {
    TempDir data;
    // The test doesn't create the shots folder, so the picture loads only if the game made it.
    const auto shot = data.Path() / "shots" / "first.png";
    auto r = RunGame(Windowed(data, "300x500"), "frames 2\nscreenshot " + shot.string() + "\nstate\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    sdltest::Picture picture;
    ASSERT_TRUE(picture.Load(shot));
    EXPECT_EQ(picture.width, 300);
    EXPECT_EQ(picture.height, 500);
    // Rules out a blank or single-coloured picture of the right size.
    EXPECT_GT(picture.DistinctColors(), 20);
    EXPECT_NE(r.out.find("\"frame\":2"), std::string::npos) << "a screenshot runs no frame: " << r.out;
}

TEST(WindowProcess, MalformedWindowLinesAndOptionsStopWithStatusTwo) {
    struct Case {
        const char* screen;
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"300x500", "screenshot\n", "script:1: error: screenshot takes 1 argument"},
        {"300x500", "frames 1\nscreenshot /proc/quayside/no.png\n",
         "script:2: error: screenshot: cannot write /proc/quayside/no.png"},
        {"300x", "frames 1\n", "quayside: --screen takes WxH, such as 540x960"},
    };
    for (const Case& c : cases) {
        TempDir data;
        auto r = RunGame(Windowed(data, c.screen), c.script);
        EXPECT_EQ(r.exitCode, 2) << c.script;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
}

} // namespace
