#include "platform/render/TextLayout.h"

#include <algorithm>
#include <string_view>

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

// Chinese and Japanese are written without spaces: a line may break between any two of these.
bool IsCjk(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x2FDF)       // radicals
           || (cp >= 0x3000 && cp <= 0x30FF)    // CJK punctuation, Hiragana, Katakana
           || (cp >= 0x31F0 && cp <= 0x31FF)    // Katakana extensions
           || (cp >= 0x3400 && cp <= 0x4DBF)    // ideographs, extension A
           || (cp >= 0x4E00 && cp <= 0x9FFF)    // unified ideographs
           || (cp >= 0xF900 && cp <= 0xFAFF)    // compatibility ideographs
           || (cp >= 0xFE30 && cp <= 0xFE4F)    // compatibility forms
           || (cp >= 0xFF00 && cp <= 0xFFEF)    // full-width and half-width forms
           || (cp >= 0x20000 && cp <= 0x3FFFF); // the supplementary ideographic planes
}

// Closing punctuation stays with the character before it rather than start a line; opening
// punctuation stays with the one after it rather than end a line.
constexpr std::u32string_view CLOSING =
    U"!),.:;?]}%\u2019\u201D\u2026、。〉》」』】〕〗・ー！％），．：；？］｝～";
constexpr std::u32string_view OPENING = U"([{\u2018\u201C〈《「『【〔〖（［｛";

bool IsClosing(uint32_t cp) {
    return CLOSING.find(static_cast<char32_t>(cp)) != std::u32string_view::npos;
}

bool IsOpening(uint32_t cp) {
    return OPENING.find(static_cast<char32_t>(cp)) != std::u32string_view::npos;
}

} // namespace

void TextLayout::Decode(std::string_view text) {
    chars.clear();
    textBytes = static_cast<uint32_t>(text.size());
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

bool TextLayout::BreaksBefore(size_t i) const {
    const uint32_t before = chars[i - 1].codepoint, at = chars[i].codepoint;
    if (!IsCjk(before) && !IsCjk(at)) return false;
    return !IsSpace(before) && !IsClosing(at) && !IsOpening(before);
}

void TextLayout::PushLine(const FontAtlas& atlas, FontFace face, size_t begin, size_t end, float width) {
    // Trailing spaces take no room when the line is aligned.
    size_t last = end;
    while (last > begin && IsSpace(chars[last - 1].codepoint)) {
        --last;
        width -= Advance(atlas, face, last, end);
    }
    lines.push_back({begin, last, std::max(0.0f, width)});
}

void TextLayout::BreakLines(const FontAtlas& atlas, const TextStyle& style) {
    lines.clear();
    const float px = style.pixelSize;
    const float limit = style.wrapWidth > 0 ? style.wrapWidth / px : 0; // in em
    size_t begin = 0;
    while (begin <= chars.size()) {
        size_t end = begin;
        float width = 0;
        // Where the line may end, the last chance seen: at a space, or between two characters beside a
        // CJK one; and the width up to there.
        size_t breakAt = begin;
        float widthAtBreak = 0;
        bool broke = false;
        while (end < chars.size() && chars[end].codepoint != '\n') {
            const bool space = IsSpace(chars[end].codepoint);
            if (space || (end > begin && BreaksBefore(end))) {
                breakAt = end;
                widthAtBreak = width;
            }
            const float a = Advance(atlas, style.face, end, chars.size());
            if (limit > 0 && !space && width + a > limit + 1e-4f && breakAt > begin) {
                PushLine(atlas, style.face, begin, breakAt, widthAtBreak);
                begin = breakAt;
                while (begin < chars.size() && IsSpace(chars[begin].codepoint))
                    ++begin;
                broke = true;
                break;
            }
            width += a;
            ++end;
        }
        if (broke) continue;
        PushLine(atlas, style.face, begin, end, width);
        if (end >= chars.size()) break;
        begin = end + 1; // past the newline
    }
}

std::pair<uint32_t, uint32_t> TextLayout::LineBytes(int line) const {
    const Line& l = lines[static_cast<size_t>(line)];
    const uint32_t first = l.begin < chars.size() ? chars[l.begin].byte : textBytes;
    const uint32_t last = l.end < chars.size() ? chars[l.end].byte : textBytes;
    return {first, std::max(first, last)};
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
            const Glyph g = atlas.Get(style.face, chars[i].codepoint);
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
            float advance = g.advance;
            if (i + 1 < line.end)
                advance += atlas.Kerning(style.face, chars[i].codepoint, chars[i + 1].codepoint);
            x += advance * px;
        }
    }
    return quads;
}

} // namespace qs::render
