/*
 * Draws a frame into a multisampled framebuffer and averages its samples into the default one.
 * Supported should be asked before Init, as the shaders need ES 3.1. Each frame then runs from
 * Begin, which recreates the target when the size changes, to Resolve, which draws a triangle over
 * the whole viewport; Prepare may follow the first Begin to run that draw early without touching a
 * pixel. In browser builds `fbo` stays 0, so Begin binds the default framebuffer and Resolve does
 * nothing.
 */
#include "platform/render/MultisampleTarget.h"

#include <cstdio>

// The browser's WebGL 2 has no multisampled textures (its canvas is antialiased by the browser).
#ifndef __EMSCRIPTEN__
#include <GLES3/gl31.h>
#endif

namespace qs::render {
namespace {

// Vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3), which covers the viewport without a
// vertex buffer.
const char* const RESOLVE_VS[] = {R"(#version 310 es
void main() {
    // One triangle over the whole viewport.
    vec2 p = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)"};

// The samples are summed in order and scaled once, as the driver's own resolve does, so that both
// round alike.
const char* const RESOLVE_FS[] = {R"(#version 310 es
precision highp float;
uniform highp sampler2DMS uColor;
out vec4 oColor;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec4 sum = texelFetch(uColor, p, 0);
    sum += texelFetch(uColor, p, 1);
    sum += texelFetch(uColor, p, 2);
    sum += texelFetch(uColor, p, 3);
    oColor = sum * 0.25;
}
)"};

} // namespace

// The vertex array does not depend on the size, so it is freed here and not in Release, which also
// runs on each resize.
MultisampleTarget::~MultisampleTarget() {
    Release();
    if (vao != 0) glDeleteVertexArrays(1, &vao);
}

bool MultisampleTarget::Supported() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    // "OpenGL ES M.N ..."
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0;
    int minor = 0;
    // A null string or one without the ES prefix counts as unsupported. "OpenGL ES 3.2" passes and
    // "OpenGL ES 3.0" does not.
    if (version == nullptr || std::sscanf(version, "OpenGL ES %d.%d", &major, &minor) != 2) return false;
    return major > 3 || (major == 3 && minor >= 1);
#endif
}

bool MultisampleTarget::Init(std::string& error) {
    if (!program.Build("resolve", RESOLVE_VS, RESOLVE_FS, error)) return false;
    colorAt = program.Uniform("uColor");
    // Has no attributes, since the shader works from gl_VertexID; binding it keeps other passes'
    // arrays out of the draw.
    glGenVertexArrays(1, &vao);
    return true;
}

void MultisampleTarget::Release() {
    if (fbo != 0) glDeleteFramebuffers(1, &fbo);
    if (color != 0) glDeleteTextures(1, &color);
    if (depthStencil != 0) glDeleteRenderbuffers(1, &depthStencil);
    fbo = color = depthStencil = 0;
    // A zero size makes the next Begin build the target again.
    width = height = 0;
}

void MultisampleTarget::Begin(int w, int h) {
    // At an unchanged size the target is only bound again. Nothing here clears it, so that is up
    // to the caller.
    if (w != width || h != height) {
        Release();
        width = w;
        height = h;
#ifndef __EMSCRIPTEN__
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, color);
        // This storage cannot be resized, hence new objects for each size. GL wants fixed sample
        // locations when a texture is attached beside a renderbuffer, and the same sample count
        // for both. The resolve shader reads exactly four samples.
        glTexStorage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, SAMPLES, GL_RGBA8, w, h, GL_TRUE);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
        glGenRenderbuffers(1, &depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, SAMPLES, GL_DEPTH24_STENCIL8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
#endif
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
}

void MultisampleTarget::Resolve() {
#ifndef __EMSCRIPTEN__
    // Bound before the early return, so later drawing reaches the screen either way.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Nothing drawn yet.
    if (fbo == 0) return;
    // A scissor left on by earlier drawing would cut the picture.
    glDisable(GL_SCISSOR_TEST);
    DrawResolve();
#endif
}

void MultisampleTarget::Prepare() {
    // Before the first Begin this returns without setting `prepared`, so a later call still does
    // the work. Release does not reset the flag, so a resize does not repeat it.
    if (prepared || fbo == 0) return;
    prepared = true;
#ifndef __EMSCRIPTEN__
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The scissor is no part of the driver's state for a draw, so the resolve finds it built.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    // Goes through the same function as Resolve so that the state matches exactly.
    DrawResolve();
    glDisable(GL_SCISSOR_TEST);
    // Drawing goes on in the target, but the viewport, tests, blending and colour mask stay as
    // DrawResolve left them.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
#endif
}

void MultisampleTarget::DrawResolve() {
#ifndef __EMSCRIPTEN__
    // The viewport matches the target's size, so each fragment's coordinates are those of the
    // texel it reads.
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    program.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, color);
    glUniform1i(colorAt, 0);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
#endif
}

} // namespace qs::render
