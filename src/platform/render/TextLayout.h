#pragma once
// Lays a text out in a box: lines broken at newlines and, when the box has a width, where the next
// character would overflow it: between words, and between any two characters beside a Chinese or
// Japanese one (closing punctuation such as "，。！" stays with the character before, opening
// brackets with the one after; a Latin word inside such text still breaks only at its spaces); each
// line placed by the alignment; each glyph coloured by its rich-text run. The result is glyph quads
// in box pixels (origin at the box's lower left, y up), which the UI and the world texts map onto
// the screen. Buffers are kept between calls, so laying out the same texts every frame allocates
// nothing.

#include "engine/core/Math.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"
#include "platform/render/FontAtlas.h"

#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace qs::render {

struct GlyphQuad {
    float x0, y0, x1, y1;
    // v0 is the glyph's top row (at y1), v1 its bottom row (at y0).
    float u0, v0, u1, v1;
    Color color;
};

struct TextStyle {
    FontFace face = FontFace::Regular;
    float pixelSize = 28;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color color = Color::White();
    // Multiplies the alpha of run colours (the graphic's inherited alpha).
    float alpha = 1;
    // Lines wider than this break (see above); 0 never breaks.
    float wrapWidth = 0;
};

class TextLayout {
public:
    // Lays out `text` (UTF-8) in a box of `boxWidth` x `boxHeight` pixels; `runs` as Text::runs() gives
    // them (empty: the whole text in the style's colour). The quads are valid until the next call.
    std::span<const GlyphQuad> Layout(const FontAtlas& atlas, std::string_view text,
                                      std::span<const TextRun> runs, const TextStyle& style, float boxWidth,
                                      float boxHeight);

    // Size of the last layout's lines, in pixels.
    float Width() const { return blockWidth; }
    float Height() const { return blockHeight; }
    int LineCount() const { return static_cast<int>(lines.size()); }
    // The bytes [first, last) of the last layout's text on line `line`, trailing spaces left out.
    std::pair<uint32_t, uint32_t> LineBytes(int line) const;

private:
    struct Char {
        uint32_t codepoint;
        uint32_t byte;
    };
    struct Line {
        size_t begin, end; // chars
        float width;
    };
    void Decode(std::string_view text);
    void BreakLines(const FontAtlas& atlas, const TextStyle& style);
    // Whether a line may end between chars[i - 1] and chars[i] other than at a space.
    bool BreaksBefore(size_t i) const;
    void PushLine(const FontAtlas& atlas, FontFace face, size_t begin, size_t end, float width);
    float Advance(const FontAtlas& atlas, FontFace face, size_t i, size_t end) const;

    std::vector<Char> chars;
    std::vector<Line> lines;
    std::vector<GlyphQuad> quads;
    uint32_t textBytes = 0;
    float blockWidth = 0;
    float blockHeight = 0;
};

} // namespace qs::render
