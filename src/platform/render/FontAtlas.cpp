#include "platform/render/FontAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace qs::render {
namespace {

constexpr float BAKE_EM_PX = 48.0f;
constexpr int PADDING = 5;
constexpr unsigned char ON_EDGE = 128;
constexpr float DIST_SCALE = 128.0f / PADDING;
constexpr int GAP = 1;

// Beyond Latin-1, the few signs the game's texts use.
constexpr uint32_t EXTRA_CODEPOINTS[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026,
                                         0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2713, 0x2715};

bool ReadFile(const std::filesystem::path& file, std::vector<unsigned char>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

} // namespace

bool FontAtlas::Place(int w, int h, int& x, int& y) {
    if (w + GAP > width) return false;
    if (shelfX + w + GAP > width) {
        shelfY += shelfHeight + GAP;
        shelfX = 0;
        shelfHeight = 0;
    }
    x = shelfX;
    y = shelfY;
    shelfX += w + GAP;
    shelfHeight = std::max(shelfHeight, h);
    if (shelfY + shelfHeight > height) {
        height = std::max(shelfY + shelfHeight, height * 2);
        pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    }
    return true;
}

bool FontAtlas::BakeFace(const std::filesystem::path& file, Face& face, std::string& error) {
    std::vector<unsigned char> ttf;
    if (!ReadFile(file, ttf)) {
        error = "cannot read the font " + file.string();
        return false;
    }
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = "the font " + file.string() + " is not a TrueType font";
        return false;
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, BAKE_EM_PX);
    const float toEm = scale / BAKE_EM_PX;
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    face.metrics = {static_cast<float>(ascent) * toEm, static_cast<float>(descent) * toEm,
                    static_cast<float>(lineGap) * toEm};

    auto bake = [&](uint32_t cp, Glyph& g) {
        int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        if (index == 0) return false;
        int advance = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &lsb);
        g.advance = static_cast<float>(advance) * toEm;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf =
            stbtt_GetGlyphSDF(&info, scale, index, PADDING, ON_EDGE, DIST_SCALE, &w, &h, &xoff, &yoff);
        if (sdf == nullptr) return true; // a space: advance only
        int x = 0, y = 0;
        if (Place(w, h, x, y)) {
            for (int row = 0; row < h; ++row)
                std::copy_n(sdf + row * w, w, pixels.begin() + (static_cast<size_t>(y + row) * width + x));
            g.visible = true;
            g.x0 = static_cast<float>(xoff) / BAKE_EM_PX;
            g.x1 = static_cast<float>(xoff + w) / BAKE_EM_PX;
            g.y0 = -static_cast<float>(yoff + h) / BAKE_EM_PX;
            g.y1 = -static_cast<float>(yoff) / BAKE_EM_PX;
            // Texture coordinates are finished once the atlas height is known.
            g.u0 = static_cast<float>(x);
            g.u1 = static_cast<float>(x + w);
            g.v0 = static_cast<float>(y);
            g.v1 = static_cast<float>(y + h);
        }
        stbtt_FreeSDF(sdf, nullptr);
        return true;
    };

    for (uint32_t cp = 32; cp < 256; ++cp)
        if (cp < 127 || cp >= 160) bake(cp, face.latin[cp]);
    face.extra.clear();
    for (uint32_t cp : EXTRA_CODEPOINTS) {
        Extra e{cp, {}};
        if (bake(cp, e.glyph)) face.extra.push_back(e);
    }
    face.kerning.assign(KERN_RANGE * KERN_RANGE, 0.0f);
    for (uint32_t a = 32; a < KERN_RANGE; ++a)
        for (uint32_t b = 32; b < KERN_RANGE; ++b)
            face.kerning[a * KERN_RANGE + b] = static_cast<float>(stbtt_GetCodepointKernAdvance(
                                                   &info, static_cast<int>(a), static_cast<int>(b))) *
                                               toEm;
    return true;
}

bool FontAtlas::Build(const std::filesystem::path& regularFile, const std::filesystem::path& boldFile,
                      std::string& error) {
    built = false;
    width = 1024;
    height = 256;
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    shelfX = shelfY = shelfHeight = 0;
    if (!BakeFace(regularFile, faces[0], error) || !BakeFace(boldFile, faces[1], error)) return false;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (Face& f : faces) {
        auto finish = [&](Glyph& g) {
            if (!g.visible) return;
            g.u0 /= w, g.u1 /= w, g.v0 /= h, g.v1 /= h;
        };
        for (Glyph& g : f.latin)
            finish(g);
        for (Extra& e : f.extra)
            finish(e.glyph);
    }
    built = true;
    return true;
}

const Glyph& FontAtlas::Get(FontFace face, uint32_t codepoint) const {
    const Face& f = faces[Index(face)];
    if (codepoint < 256) {
        const Glyph& g = f.latin[codepoint];
        if (g.advance > 0 || codepoint == ' ') return g;
        return f.latin[static_cast<unsigned char>('?')];
    }
    auto it = std::lower_bound(f.extra.begin(), f.extra.end(), codepoint,
                               [](const Extra& e, uint32_t cp) { return e.codepoint < cp; });
    if (it != f.extra.end() && it->codepoint == codepoint) return it->glyph;
    return f.latin[static_cast<unsigned char>('?')];
}

float FontAtlas::Kerning(FontFace face, uint32_t left, uint32_t right) const {
    if (left >= KERN_RANGE || right >= KERN_RANGE) return 0;
    const Face& f = faces[Index(face)];
    return f.kerning.empty() ? 0 : f.kerning[left * KERN_RANGE + right];
}

} // namespace qs::render
