// The pacer lets the driver hold at most one frame besides the one being made: once a frame ends, the
// frame before it is drawn, however fast the game issues them (the offscreen window's swap never
// blocks, so only the pacer stops the game from queueing frames in the driver).

#include "platform/render/FramePacer.h"
#include "sdl/WindowTestKit.h"

namespace {

class FramePacerTest : public WindowTest {};

TEST_F(FramePacerTest, WhenAFrameEndsTheFrameBeforeItIsDrawn) {
    Open(QS_SDL_TEST_CONTENT, 1080, 1920);
    const SdlInput::Surface surface = app.surface();
    qs::render::FramePacer pacer;
    for (int round = 0; round < 3; ++round) {
        // A whole frame, which the rasterizer threads take milliseconds over.
        app.renderer().Draw(surface.pixelWidth, surface.pixelHeight);
        GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        pacer.EndFrame();
        // An empty frame ends at once, so only the pacer's wait can have finished the one before.
        pacer.EndFrame();
        EXPECT_EQ(glClientWaitSync(drawn, 0, 0), static_cast<GLenum>(GL_ALREADY_SIGNALED)) << "round " << round;
        glDeleteSync(drawn);
    }
    pacer.Release();
}

} // namespace
