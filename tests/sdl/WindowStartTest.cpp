// The window's start reads the glyph atlas on a thread of its own while SDL and the GL driver start:
// a font that is missing still stops the start with the renderer's line, and a start that fails
// before the atlas is needed waits for that thread before the renderer goes, and the first frame looks
// as the next does though some of the renderer's programs wait for it. Below a full-HD pixel count the
// frame has four samples a pixel, in the renderer's own target (the window has none). The game starts
// on the drawable's size (a full screen's, not the size asked for), and a window that cannot get its
// GL leaves the data folder free for the next start.

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "platform/render/Gl.h"
#include "sdl/WindowTestKit.h"
#include "support/EnvVar.h"
#include "support/GameReset.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class WindowStart : public WindowTest {
protected:
    WindowOptions Options() const {
        WindowOptions options;
        options.offscreen = true;
        options.game.dataDir = data.Path();
        options.game.logLevel = qs::LogLevel::Error;
        return options;
    }
};

TEST_F(WindowStart, AMissingFontStopsTheStartWithItsName) {
    // The game's content without its fonts.
    testsupport::TempDir content;
    for (const fs::directory_entry& entry : fs::directory_iterator(QS_CONTENT_DIR))
        if (entry.path().filename() != "Fonts")
            fs::create_directory_symlink(entry.path(), content.Path() / entry.path().filename());
    WindowOptions options = Options();
    options.game.contentDir = content.Path();
    qs::LogCapture log;
    EXPECT_EQ(app.Open(options), EXIT_START_FAILED);
    EXPECT_EQ(log.CountContaining(qs::LogLevel::Error, "renderer: the font Fonts/DejaVuSans.ttf is missing from"), 1);
}

TEST_F(WindowStart, AFailedSdlStartWaitsForTheAtlasBeforeClosing) {
    WindowOptions options = Options();
    options.offscreen = false;
    int status = 0;
    qs::LogCapture log;
    {
        testsupport::EnvVar driver("SDL_VIDEODRIVER", "no-such-driver");
        status = app.Open(options);
    }
    EXPECT_EQ(status, EXIT_START_FAILED);
    EXPECT_EQ(log.CountContaining(qs::LogLevel::Error, "cannot start SDL"), 1);
    // The window can still open afterwards, its atlas read again.
    app.Close();
    EXPECT_EQ(app.Open(Options()), EXIT_OK);
}

TEST_F(WindowStart, TheGameStartsOnTheDrawablesSize) {
    struct Case {
        int width, height;
        bool fullscreen;
    };
    // A full screen takes the display's size, not the one asked for.
    const Case cases[] = {{540, 960, false}, {360, 640, false}, {540, 960, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.fullscreen ? ", full screen" : ""));
        WindowOptions options = Options();
        options.width = c.width;
        options.height = c.height;
        options.fullscreen = c.fullscreen;
        WindowApp window;
        ASSERT_EQ(window.Open(options), EXIT_OK);
        EXPECT_TRUE(window.host().IsRunning());
        if (!c.fullscreen) {
            EXPECT_EQ(window.surface().pixelWidth, c.width);
            EXPECT_EQ(window.surface().pixelHeight, c.height);
        }
        EXPECT_EQ(qs::Screen::width, window.surface().pixelWidth);
        EXPECT_EQ(qs::Screen::height, window.surface().pixelHeight);
        window.Close();
        testsupport::ResetGameState();
    }
}

TEST_F(WindowStart, AWindowWithoutGlLeavesTheDataFolderFree) {
    int status = 0;
    qs::LogCapture log;
    {
        testsupport::EnvVar egl("SDL_VIDEO_EGL_DRIVER", "/no/such/libEGL.so.1");
        status = app.Open(Options());
    }
    EXPECT_EQ(status, EXIT_START_FAILED);
    EXPECT_EQ(log.CountContaining(qs::LogLevel::Error, "cannot open the window with OpenGL ES 3.0"), 1);
    EXPECT_FALSE(app.host().IsRunning());
    // The same folder opens again.
    app.Close();
    testsupport::ResetGameState();
    WindowApp again;
    EXPECT_EQ(again.Open(Options()), EXIT_OK);
    EXPECT_TRUE(again.host().IsRunning());
    EXPECT_EQ(log.CountContaining(qs::LogLevel::Error, ""), 1);
}

// The particles' and world texts' programs wait until a frame has something for them: a first frame
// that shows a world text (the test port's label) must look as it does once they are built.
TEST_F(WindowStart, TheFirstDrawShowsWhatTheNextShows) {
    Open(QS_SDL_TEST_CONTENT);
    app.host().Frame(1.0f / 60.0f);
    qs::render::Renderer& renderer = app.renderer();
    const auto read = [&](std::vector<uint8_t>& pixels) {
        renderer.Draw(540, 960);
        renderer.Present();
        pixels.assign(540 * 960 * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 540, 960, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    };
    std::vector<uint8_t> first, second;
    read(first);
    ASSERT_FALSE(renderer.LastWalk().Texts().empty());
    read(second);
    EXPECT_TRUE(first == second);
}

TEST_F(WindowStart, SmallWindowsDrawFourSamplesIntoTheRenderersTarget) {
    struct Case {
        int width, height;
        bool multisample;
        bool multisampled;
    };
    const Case cases[] = {{540, 960, true, true}, {540, 960, false, false}, {1080, 1920, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.multisample ? "" : ", none asked"));
        WindowOptions options = Options();
        options.width = c.width;
        options.height = c.height;
        options.multisample = c.multisample;
        ASSERT_EQ(app.Open(options), EXIT_OK);
        EXPECT_EQ(app.multisampled(), c.multisampled);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLint windowSamples = -1;
        glGetIntegerv(GL_SAMPLES, &windowSamples);
        EXPECT_EQ(windowSamples, 0);
        app.Close();
        testsupport::ResetGameState();
    }
}

} // namespace
