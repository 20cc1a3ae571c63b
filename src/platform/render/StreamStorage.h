#pragma once
// Storage for vertex data streamed anew each pass. Re-specifying a buffer orphans its storage, so the
// driver never waits for the draws still reading the old one; software GL allocates every new storage
// on the heap and frees the old one when its frame is drawn. Storage is therefore given in a few
// fixed sizes (powers of two): a size that changed with every pass would leave freed blocks that the
// next, slightly larger one does not fit, and the heap would creep up over a long session.

#include "platform/render/Gl.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace qs::render {

inline constexpr size_t MIN_STREAM_BYTES = 4096;

// The storage given for `bytes` of data: at least `bytes`, one of a few sizes.
constexpr size_t StreamCapacity(size_t bytes) {
    return std::bit_ceil(std::max(bytes, MIN_STREAM_BYTES));
}

// New storage for the buffer bound to `target`, holding `bytes` of `data` at its start.
inline void StreamBufferData(GLenum target, const void* data, size_t bytes) {
    glBufferData(target, static_cast<GLsizeiptr>(StreamCapacity(bytes)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

} // namespace qs::render
