// Sprite mipmaps are made on the CPU: each level halves the one above it by the mean of 2 x 2 blocks,
// down to one pixel, the way GL sizes them.

#include "platform/render/MipChain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace qs::render;

namespace {

// A grey image: every channel of pixel i holds values[i].
std::vector<uint8_t> Grey(const std::vector<int>& values) {
    std::vector<uint8_t> out;
    for (int v : values)
        for (int c = 0; c < 4; ++c)
            out.push_back(static_cast<uint8_t>(v));
    return out;
}

struct HalveCase {
    const char* name;
    int width, height;
    std::vector<int> pixels;
    int outWidth, outHeight;
    std::vector<int> expected;
};

TEST(MipChain, EachLevelIsTheRoundedMeanOfTheBlocksAbove) {
    const HalveCase cases[] = {
        {"two by two", 2, 2, {0, 1, 1, 1}, 1, 1, {1}},
        {"rounds to nearest", 2, 2, {0, 0, 1, 1}, 1, 1, {1}},
        {"rounds down below half", 2, 2, {0, 0, 0, 1}, 1, 1, {0}},
        {"four by two", 4, 2, {0, 40, 200, 200, 40, 0, 100, 100}, 2, 1, {20, 150}},
        {"odd sizes drop the last row and column", 3, 3, {10, 10, 255, 10, 10, 255, 255, 255, 255}, 1, 1, {10}},
        {"one wide repeats its column", 1, 4, {0, 100, 200, 200}, 1, 2, {50, 200}},
        {"one high repeats its row", 4, 1, {8, 0, 255, 255}, 2, 1, {4, 255}},
        {"one pixel stays", 1, 1, {77}, 1, 1, {77}},
    };
    for (const HalveCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> out;
        int w = 0, h = 0;
        HalveRgba(Grey(c.pixels), c.width, c.height, out, w, h);
        EXPECT_EQ(w, c.outWidth);
        EXPECT_EQ(h, c.outHeight);
        EXPECT_EQ(out, Grey(c.expected));
    }
}

TEST(MipChain, ChannelsAreAveragedApart) {
    // Premultiplied: a transparent pixel beside an opaque red one gives half-transparent half red.
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 0, 0, 0};
    std::vector<uint8_t> out;
    int w = 0, h = 0;
    HalveRgba(pixels, 2, 1, out, w, h);
    EXPECT_EQ(out, (std::vector<uint8_t>{128, 0, 0, 128}));
}

} // namespace
