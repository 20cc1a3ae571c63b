// A sprite's texture is the same whether its PNG is read when first drawn or read ahead on the cache's
// thread: every level of the mip chain, byte for byte, premultiplied alike.

#include "platform/render/TextureCache.h"
#include "support/TempDir.h"
#include "sdl/OffscreenGl.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using qs::Sprite;
using qs::SpritePtr;
using qs::render::TextureCache;

namespace {

// Compares textures from two caches by reading them back from OpenGL. The fixture opens a small
// offscreen context with one framebuffer, writes sprites as PNG files into a temporary folder, and
// attaches texture levels to that framebuffer to fetch their pixels. One test fills a cache by
// drawing and another by reading ahead, then compares the results; the other follows a single
// cache's counts through Get, ReadAhead and DropReadAhead. The caches are locals of the test
// bodies, so they are destroyed before TearDown closes the context.
class TextureCacheTest : public testing::Test {
protected:
    void SetUp() override {
        std::string glError;
        ASSERT_TRUE(gl.Open(16, 16, glError)) << glError;
        glGenFramebuffers(1, &fbo);
    }

    // GoogleTest calls this even when the assertion in SetUp failed, hence the check: without a
    // context there is no framebuffer to delete. The deletion has to come before Close.
    void TearDown() override {
        if (gl.IsOpen()) {
            glDeleteFramebuffers(1, &fbo);
        }
        gl.Close();
    }

    // A PNG of `w` x `h` pixels whose colours and alphas differ from pixel to pixel, as a sprite.
    SpritePtr WriteSprite(const std::string& name, int w, int h) const {
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        // The division comes first, so i / 4 is the pixel's index. Pixel 0 becomes 5, 42, 79, 116
        // and pixel 1 becomes 164, 201, 238, 19. Alphas below 255 make a difference in
        // premultiplying visible.
        for (size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = static_cast<uint8_t>((i * 37 + i / 4 * 11 + 5) % 256);
        auto sprite = std::make_shared<Sprite>();
        sprite->resourcePath = name;
        sprite->file = dir.Path() / (name + ".png");
        sprite->width = w;
        sprite->height = h;
        // EXPECT rather than ASSERT, since a fatal assertion needs a function returning void.
        EXPECT_TRUE(stbi_write_png(sprite->file.string().c_str(), w, h, 4, rgba.data(), w * 4));
        return sprite;
    }

    // Every level of the texture, top level first, down to 1 x 1.
    std::vector<std::vector<uint8_t>> Levels(GLuint texture, int w, int h) {
        std::vector<std::vector<uint8_t>> levels;
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        // Ends only at the break, once both sides are 1: 5 x 3 gives 5 x 3, 2 x 1 and 1 x 1. The
        // max keeps the shorter side from reaching 0, as in 7 x 1.
        for (int level = 0;; ++level) {
            const int lw = std::max(1, w >> level), lh = std::max(1, h >> level);
            // OpenGL ES has no glGetTexImage, so each level is attached as the colour buffer and
            // read from there.
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
            EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE))
                << "level " << level;
            std::vector<uint8_t> pixels(static_cast<size_t>(lw) * lh * 4);
            glReadPixels(0, 0, lw, lh, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            levels.push_back(std::move(pixels));
            if (lw == 1 && lh == 1) break;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return levels;
    }

    testsupport::TempDir dir{"qs-texture"};
    testsupport::OffscreenGl gl;
    GLuint fbo = 0;
};

TEST_F(TextureCacheTest, ASpriteReadAheadGivesTheTextureOfOneReadWhenDrawn) {
    struct Case {
        int w, h;
    };
    // Odd, flat and narrow sizes exercise the rounding of the mip chain; 33 x 20 has six levels.
    const Case cases[] = {{1, 1}, {5, 3}, {16, 16}, {7, 1}, {1, 6}, {33, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const SpritePtr sprite = WriteSprite("s" + std::to_string(c.w) + "x" + std::to_string(c.h), c.w, c.h);
        TextureCache whenDrawn;
        const GLuint expected = whenDrawn.Get(sprite);
        ASSERT_NE(expected, 0u);
        TextureCache ahead;
        ahead.ReadAhead({sprite});
        EXPECT_EQ(ahead.ReadAheadCount(), 1u);
        const GLuint texture = ahead.Get(sprite);
        ASSERT_NE(texture, 0u);
        // Get took the waiting entry, and a second Get must return the same texture, not make
        // another.
        EXPECT_EQ(ahead.ReadAheadCount(), 0u);
        EXPECT_EQ(ahead.Get(sprite), texture);
        const auto want = Levels(expected, c.w, c.h);
        const auto got = Levels(texture, c.w, c.h);
        ASSERT_EQ(got.size(), want.size());
        for (size_t level = 0; level < want.size(); ++level)
            EXPECT_EQ(got[level], want[level]) << "level " << level;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(TextureCacheTest, ReadAheadSkipsWhatHasATextureAndDropsWhatNoDrawTook) {
    const SpritePtr drawn = WriteSprite("drawn", 4, 4);
    const SpritePtr waiting = WriteSprite("waiting", 8, 2);
    const SpritePtr dropped = WriteSprite("dropped", 3, 3);
    auto missing = std::make_shared<Sprite>();
    missing->resourcePath = "missing";
    missing->file = dir.Path() / "missing.png";
    TextureCache cache;
    ASSERT_NE(cache.Get(drawn), 0u);
    // Twice in the list, as two images may show one sprite.
    cache.ReadAhead({drawn, waiting, waiting, nullptr, dropped, missing});
    // Waiting, dropped and missing: the repeat counts once, while the null and the sprite already
    // drawn are left out. The unreadable file still counts until a Get asks for it.
    EXPECT_EQ(cache.ReadAheadCount(), 3u);
    EXPECT_NE(cache.Get(waiting), 0u);
    // Unreadable ahead as when drawn: no texture.
    EXPECT_EQ(cache.Get(missing), 0u);
    EXPECT_EQ(cache.ReadAheadCount(), 1u);
    cache.DropReadAhead();
    EXPECT_EQ(cache.ReadAheadCount(), 0u);
    // Read when drawn, as before.
    const GLuint late = cache.Get(dropped);
    ASSERT_NE(late, 0u);
    TextureCache whenDrawn;
    EXPECT_EQ(Levels(late, 3, 3), Levels(whenDrawn.Get(dropped), 3, 3));
    // The four sprites asked for, including the missing one that gave no texture.
    EXPECT_EQ(cache.Count(), 4u);
}

} // namespace
