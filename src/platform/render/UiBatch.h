#pragma once
// The UI's quads for one frame, in drawing order, grouped into commands that share their GL state:
// the sprite texture, the scissor rectangle, the stencil level of the masks they lie in, and whether
// they draw colour or write a mask's shape into the stencil. Consecutive quads with equal state are
// one draw call. Arrays keep their capacity between frames.

#include "platform/render/Gl.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qs::render {

struct UiVertex {
    float x, y; // screen pixels, origin bottom left
    float u, v;
    uint8_t color[4];
    // Position relative to the rectangle's centre and its half size, in pixels, for the rounded edge.
    float localX, localY;
    float halfWidth, halfHeight;
    float radius;
    float mode; // 0 plain, 1 sprite, 2 text, 3 a sprite's silhouette
    float softness;
};

struct ScissorRect {
    bool enabled = false;
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const ScissorRect&, const ScissorRect&) = default;
};

enum class UiWrite : uint8_t { Color, StencilIncrement, StencilDecrement };

struct UiState {
    GLuint sprite = 0;
    ScissorRect scissor;
    // Quads draw where the stencil holds this level (0: outside every mask).
    int stencilLevel = 0;
    UiWrite write = UiWrite::Color;
    friend bool operator==(const UiState&, const UiState&) = default;
};

struct UiCommand {
    UiState state;
    size_t firstQuad;
    size_t quadCount;
};

class UiBatch {
public:
    explicit UiBatch(size_t maxQuads);

    void Clear();
    bool Full() const { return quadCount() >= maxQuads; }
    void Add(const UiState& state, const UiVertex quad[4]);

    size_t quadCount() const { return vertices.size() / 4; }
    const std::vector<UiVertex>& Vertices() const { return vertices; }
    const std::vector<UiCommand>& Commands() const { return commands; }

private:
    size_t maxQuads;
    std::vector<UiVertex> vertices;
    std::vector<UiCommand> commands;
};

} // namespace qs::render
