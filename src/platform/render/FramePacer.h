#pragma once
// Keeps the GL driver at most one frame behind the game. A display's swap chain blocks the swap once
// its buffers are queued, but the offscreen window's surface is a pbuffer, whose swap returns at
// once: the game then runs ahead of llvmpipe's rasterizer threads, and every queued frame holds its
// binned triangles (llvmpipe keeps up to 64 such scenes) until it is drawn. The pacer marks each
// frame's end with a fence and waits for the previous frame's, so the next frame's update and
// binning still overlap the rasterizing of the last.

#include "platform/render/Gl.h"

namespace qs::render {

class FramePacer {
public:
    FramePacer() = default;
    ~FramePacer();
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // After the frame's last command (its swap): marks it, then waits for the frame before it.
    void EndFrame();
    // Drops the fence; called while the context is still current.
    void Release();

private:
    GLsync previous = nullptr;
};

} // namespace qs::render
