#pragma once
// A framebuffer of four samples a pixel that the renderer draws a frame into, resolved into the bound
// window's framebuffer by a program of its own: the average of each pixel's samples, as a driver's
// resolve computes it. Software GL compiles its own resolve afresh at every start (some 40 ms, never
// taken from its shader cache), whether it resolves a multisampled window or a blit; this program is
// read back from the cache like the renderer's others. Needs GL ES 3.1 (multisampled textures).

#include "platform/render/GlProgram.h"

namespace qs::render {

class MultisampleTarget {
public:
    static constexpr int SAMPLES = 4;

    MultisampleTarget() = default;
    ~MultisampleTarget();
    MultisampleTarget(const MultisampleTarget&) = delete;
    MultisampleTarget& operator=(const MultisampleTarget&) = delete;

    // Whether the current context can have one (GL ES 3.1 or later).
    static bool Supported();
    bool Init(std::string& error);
    // Binds the target for a frame of `width` x `height` pixels, making its storage at that size first.
    void Begin(int width, int height);
    // Writes the average of each pixel's samples into framebuffer 0; leaves it bound.
    void Resolve();
    // The first time, while the target is bound: a resolve that the scissor cuts to nothing, so that the
    // driver builds its state for the resolve now rather than in the frame's last step, while its
    // rasterizer works through what was drawn so far (which the change of framebuffer hands to it).
    // Leaves the target bound, the scissor test off and texture unit 0 active.
    void Prepare();
    GLuint framebuffer() const { return fbo; }

private:
    void Release();
    // The resolve's draw over the viewport, into the bound framebuffer.
    void DrawResolve();

    GlProgram program;
    GLint colorAt = -1;
    GLuint vao = 0;
    GLuint fbo = 0;
    GLuint color = 0;
    GLuint depthStencil = 0;
    int width = 0;
    int height = 0;
    bool prepared = false;
};

} // namespace qs::render
