/*
 * Keeps one vertex array that remembers the attribute layout and the index buffer, and refills its
 * vertex buffer at each upload. Init must run first, with a GL context current; after an Upload,
 * several Draw calls can each take a range of its quads.
 */
#include "platform/render/QuadStream.h"

#include "platform/render/StreamStorage.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace qs::render {

QuadStream::~QuadStream() {
    if (vao != 0) glDeleteVertexArrays(1, &vao);
    if (vbo != 0) glDeleteBuffers(1, &vbo);
    if (ibo != 0) glDeleteBuffers(1, &ibo);
}

void QuadStream::Init(size_t vertexSize, const VertexAttribute* attributes, size_t attributeCount) {
    stride = vertexSize;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    // The vertex storage comes with the first upload.
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    std::vector<uint16_t> indices(MAX_QUADS * 6);
    for (size_t q = 0; q < MAX_QUADS; ++q) {
        // Quad 1 starts at vertex 4 and gets the indices 4, 5, 6 and 4, 6, 7: two triangles
        // sharing a diagonal.
        const auto v = static_cast<uint16_t>(q * 4);
        const uint16_t quad[6] = {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2),
                                  v, static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 3)};
        std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    // The vertex array records this binding, so it must be bound here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    for (size_t i = 0; i < attributeCount; ++i) {
        const VertexAttribute& a = attributes[i];
        glEnableVertexAttribArray(a.location);
        // Also records the buffer bound to GL_ARRAY_BUFFER at this moment, which is why `vbo` is
        // bound above.
        glVertexAttribPointer(a.location, a.components, a.type, a.normalized ? GL_TRUE : GL_FALSE,
                              static_cast<GLsizei>(stride), reinterpret_cast<const void*>(a.offset));
    }
    glBindVertexArray(0);
}

void QuadStream::Upload(const void* vertices, size_t quads) {
    // Quads past the limit are dropped, and Draw does not check its range: a caller with more must
    // split them.
    quads = std::min(quads, MAX_QUADS);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // New storage each time: the previous frame's draws keep theirs.
    if (quads > 0) StreamBufferData(GL_ARRAY_BUFFER, vertices, quads * 4 * stride);
}

void QuadStream::Draw(size_t first, size_t count) const {
    if (count == 0) return;
    glBindVertexArray(vao);
    // The offset is in bytes: quad 3 starts at 3 * 6 * 2 = 36.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(first * 6 * sizeof(uint16_t)));
}

} // namespace qs::render
