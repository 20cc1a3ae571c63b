#pragma once
// A vertex buffer streamed anew each frame for quads (four vertices each, drawn through a fixed index
// buffer). Each upload orphans the buffer's storage, so the driver never waits for the previous
// frame's draws to finish with it; the vertices come from the caller's reused array.

#include "platform/render/Gl.h"

#include <cstddef>

namespace qs::render {

struct VertexAttribute {
    GLuint location;
    GLint components;
    GLenum type;
    bool normalized;
    size_t offset;
};

class QuadStream {
public:
    // 16-bit indices: at most this many quads per draw.
    static constexpr size_t MAX_QUADS = 16384;

    QuadStream() = default;
    ~QuadStream();
    QuadStream(const QuadStream&) = delete;
    QuadStream& operator=(const QuadStream&) = delete;

    void Init(size_t vertexSize, const VertexAttribute* attributes, size_t attributeCount);
    // Uploads `quads` quads of vertices and binds the stream for drawing.
    void Upload(const void* vertices, size_t quads);
    // Draws `count` quads from quad `first` of the last upload.
    void Draw(size_t first, size_t count) const;

private:
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    size_t stride = 0;
};

} // namespace qs::render
