#pragma once
// The mipmap levels of an RGBA8 image, made on the CPU. glGenerateMipmap would draw each level with
// the driver's blitter: on a software driver that is a shader to build and, in the middle of a frame,
// a flush of every draw queued before it, which made a texture's first use cost a frame's rendering.

#include <cstdint>
#include <span>
#include <vector>

namespace qs::render {

// The next level of a `width` x `height` image (four bytes a pixel, colour premultiplied by alpha):
// max(1, width / 2) x max(1, height / 2), each pixel the rounded mean of the 2 x 2 block above it (a
// block cut by an edge of an image one pixel wide or high repeats that edge).
void HalveRgba(std::span<const uint8_t> pixels, int width, int height, std::vector<uint8_t>& out,
               int& outWidth, int& outHeight);

} // namespace qs::render
