#include "platform/render/TextLayout.h"

#include <algorithm>

namespace qs::render {
namespace {

// Next code point of UTF-8 text at `i`; malformed bytes read as U+FFFD, one byte each.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 0;
    if (extra == 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3Fu);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

bool IsSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t';
}

} // namespace

void TextLayout::Decode(std::string_view text) {
    chars.clear();
    size_t i = 0;
    while (i < text.size()) {
        uint32_t at = static_cast<uint32_t>(i);
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\r') continue;
        chars.push_back({cp, at});
    }
}

float TextLayout::Advance(const FontAtlas& atlas, FontFace face, size_t i, size_t end) const {
    float a = atlas.Get(face, chars[i].codepoint).advance;
    if (i + 1 < end) a += atlas.Kerning(face, chars[i].codepoint, chars[i + 1].codepoint);
    return a;
}

void TextLayout::BreakLines(const FontAtlas& atlas, const TextStyle& style) {
    lines.clear();
    const float px = style.pixelSize;
    const float limit = style.wrapWidth > 0 ? style.wrapWidth / px : 0; // in em
    size_t begin = 0;
    while (begin <= chars.size()) {
        size_t end = begin;
        float width = 0;
        // Where the line may break: after the last space seen, and the width up to that space.
        size_t breakAt = 0;
        float widthAtBreak = 0;
        bool broke = false;
        while (end < chars.size() && chars[end].codepoint != '\n') {
            uint32_t cp = chars[end].codepoint;
            float a = Advance(atlas, style.face, end, chars.size());
            if (limit > 0 && !IsSpace(cp) && width + a > limit + 1e-4f && breakAt > begin) {
                lines.push_back({begin, breakAt, widthAtBreak});
                begin = breakAt;
                while (begin < chars.size() && IsSpace(chars[begin].codepoint))
                    ++begin;
                broke = true;
                break;
            }
            if (IsSpace(cp)) {
                breakAt = end;
                widthAtBreak = width;
            }
            width += a;
            ++end;
        }
        if (broke) continue;
        // Trailing spaces take no room when the line is aligned.
        size_t last = end;
        float w = width;
        while (last > begin && IsSpace(chars[last - 1].codepoint)) {
            --last;
            w -= Advance(atlas, style.face, last, end);
        }
        lines.push_back({begin, last, std::max(0.0f, w)});
        if (end >= chars.size()) break;
        begin = end + 1; // past the newline
    }
}

std::span<const GlyphQuad> TextLayout::Layout(const FontAtlas& atlas, std::string_view text,
                                              std::span<const TextRun> runs, const TextStyle& style,
                                              float boxWidth, float boxHeight) {
    quads.clear();
    blockWidth = blockHeight = 0;
    Decode(text);
    BreakLines(atlas, style);
    const FontMetrics& m = atlas.Metrics(style.face);
    const float px = style.pixelSize;
    const float lineHeight = m.LineHeight() * px;
    blockHeight = lineHeight * static_cast<float>(lines.size());
    const float hFraction = HorizontalFraction(style.alignment);
    const float vFraction = VerticalFractionFromTop(style.alignment);
    // The block's top, measured up from the box's bottom.
    const float top = boxHeight - (boxHeight - blockHeight) * vFraction;
    size_t run = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        blockWidth = std::max(blockWidth, line.width * px);
        float x = (boxWidth - line.width * px) * hFraction;
        float baseline = top - m.ascent * px - lineHeight * static_cast<float>(li);
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = atlas.Get(style.face, chars[i].codepoint);
            if (g.visible) {
                while (run < runs.size() && chars[i].byte >= runs[run].start + runs[run].length)
                    ++run;
                Color c = style.color;
                if (run < runs.size() && runs[run].hasColor && chars[i].byte >= runs[run].start) {
                    c = runs[run].color;
                    c.a *= style.alpha;
                }
                quads.push_back({x + g.x0 * px, baseline + g.y0 * px, x + g.x1 * px, baseline + g.y1 * px,
                                 g.u0, g.v0, g.u1, g.v1, c});
            }
            x += Advance(atlas, style.face, i, line.end) * px;
        }
    }
    return quads;
}

} // namespace qs::render
