// The renderer's four-sample target is resolved by a program of its own; the driver's resolve (a blit
// into a single-sampled framebuffer) is the reference, byte for byte, over edges and blended colours.

#include "platform/render/MultisampleTarget.h"
#include "sdl/OffscreenGl.h"

#include <GLES3/gl31.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

using qs::render::GlProgram;
using qs::render::MultisampleTarget;

namespace {

const char* const FLAT_VS[] = {R"(#version 300 es
layout(location = 0) in vec2 aPosition;
void main() { gl_Position = vec4(aPosition, 0.0, 1.0); }
)"};
const char* const FLAT_FS[] = {R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 oColor;
void main() { oColor = uColor; }
)"};

struct Triangle {
    float points[6];
    float color[4];
};

class MultisampleTargetTest : public testing::Test {
protected:
    void SetUp() override {
        std::string glError;
        ASSERT_TRUE(gl.Open(64, 64, glError)) << glError;
        ASSERT_TRUE(MultisampleTarget::Supported());
        std::string error;
        ASSERT_TRUE(flat.Build("flat", FLAT_VS, FLAT_FS, error)) << error;
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &buffer);
    }

    void TearDown() override {
        if (gl.IsOpen()) {
            glDeleteBuffers(1, &buffer);
            glDeleteVertexArrays(1, &vao);
            if (single != 0) glDeleteFramebuffers(1, &single);
            if (singleColor != 0) glDeleteRenderbuffers(1, &singleColor);
        }
        gl.Close();
    }

    void Draw(const std::vector<Triangle>& triangles) {
        glClearColor(0.2f, 0.4f, 0.6f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        flat.Use();
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        for (const Triangle& t : triangles) {
            glBufferData(GL_ARRAY_BUFFER, sizeof t.points, t.points, GL_STREAM_DRAW);
            glUniform4fv(flat.Uniform("uColor"), 1, t.color);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        glBindVertexArray(0);
        glDisable(GL_BLEND);
    }

    // The bound read framebuffer's pixels.
    static std::vector<uint8_t> Read(int w, int h) {
        std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // The driver's resolve of the target into a single-sampled framebuffer of the same format.
    std::vector<uint8_t> DriverResolve(const MultisampleTarget& target, int w, int h) {
        glGenRenderbuffers(1, &singleColor);
        glBindRenderbuffer(GL_RENDERBUFFER, singleColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glGenFramebuffers(1, &single);
        glBindFramebuffer(GL_FRAMEBUFFER, single);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, singleColor);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer());
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, single);
        return Read(w, h);
    }

    testsupport::OffscreenGl gl;
    GlProgram flat;
    GLuint vao = 0;
    GLuint buffer = 0;
    GLuint single = 0;
    GLuint singleColor = 0;
};

TEST_F(MultisampleTargetTest, ResolvesAsTheDriverDoes) {
    const std::vector<Triangle> triangles = {
        {{-0.9f, -0.8f, 0.7f, -0.3f, -0.2f, 0.95f}, {1.0f, 0.3f, 0.1f, 1.0f}},
        {{-0.5f, 0.6f, 0.93f, 0.1f, 0.37f, -0.99f}, {0.1f, 0.9f, 0.5f, 0.55f}},
        {{0.0f, -1.0f, 0.013f, 1.0f, -0.011f, 0.0f}, {0.9f, 0.9f, 0.2f, 0.8f}},
    };
    std::string error;
    MultisampleTarget target;
    ASSERT_TRUE(target.Init(error)) << error;
    for (auto [w, h] : {std::pair{64, 64}, std::pair{40, 24}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        target.Begin(w, h);
        glViewport(0, 0, w, h);
        Draw(triangles);
        const std::vector<uint8_t> expected = DriverResolve(target, w, h);
        // Into the lower left of the window's framebuffer, which may have no alpha: colours are compared.
        target.Resolve();
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const std::vector<uint8_t> resolved = Read(w, h);
        // Without partly covered pixels the three triangles would make at most eight colours.
        std::set<uint32_t> colors;
        for (size_t i = 0; i < expected.size(); i += 4)
            colors.insert(expected[i] << 16 | expected[i + 1] << 8 | expected[i + 2]);
        EXPECT_GT(colors.size(), 8u);
        for (size_t i = 0; i < expected.size(); i += 4)
            for (size_t c = 0; c < 3; ++c)
                ASSERT_EQ(resolved[i + c], expected[i + c]) << "pixel " << i / 4 << " channel " << c;
        glDeleteFramebuffers(1, &single);
        glDeleteRenderbuffers(1, &singleColor);
        single = singleColor = 0;
    }
}

} // namespace

// Prepare runs the resolve once with nothing to write: the window's framebuffer keeps its pixels, the
// target stays bound for the frame, and what is drawn next resolves as before.
TEST_F(MultisampleTargetTest, PrepareWritesNothingAndLeavesTheTargetBound) {
    constexpr int W = 48, H = 32;
    std::string error;
    MultisampleTarget target;
    ASSERT_TRUE(target.Init(error)) << error;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, W, H);
    glClearColor(0.8f, 0.1f, 0.3f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const std::vector<uint8_t> window = Read(W, H);

    target.Begin(W, H);
    // What the target holds before a frame is drawn into it must not reach the window.
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    target.Prepare();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), target.framebuffer());
    GLint scissor = 1;
    glGetIntegerv(GL_SCISSOR_TEST, &scissor);
    EXPECT_EQ(scissor, GL_FALSE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const std::vector<uint8_t> after = Read(W, H);
    for (size_t i = 0; i < window.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            ASSERT_EQ(after[i + c], window[i + c]) << "pixel " << i / 4 << " channel " << c;

    target.Begin(W, H);
    glViewport(0, 0, W, H);
    Draw({{{-0.9f, -0.8f, 0.7f, -0.3f, -0.2f, 0.95f}, {1.0f, 0.3f, 0.1f, 0.7f}}});
    const std::vector<uint8_t> expected = DriverResolve(target, W, H);
    target.Resolve();
    const std::vector<uint8_t> resolved = Read(W, H);
    for (size_t i = 0; i < expected.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            ASSERT_EQ(resolved[i + c], expected[i + c]) << "pixel " << i / 4 << " channel " << c;
}
