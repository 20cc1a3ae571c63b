#include "platform/render/FontAtlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <type_traits>
#include <unistd.h>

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

// The baked atlas is kept beside the regular face (FILE.sdf-cache), so only the first start after the
// fonts or the baking change pays for the distance fields. Its key covers both font files, the baking
// constants and the layout of what is stored; a cache that does not match is baked over.
constexpr char CACHE_MAGIC[8] = {'Q', 'S', 'S', 'D', 'F', 'A', 'T', '1'};

uint64_t Fnv1a(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

std::filesystem::path CachePath(const std::filesystem::path& regularFile) {
    std::filesystem::path p = regularFile;
    p += ".sdf-cache";
    return p;
}

template <typename T>
void Put(std::ostream& out, const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    out.write(reinterpret_cast<const char*>(&v), sizeof v);
}
template <typename T>
bool Take(std::istream& in, T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&v), sizeof v));
}
template <typename T>
void PutVector(std::ostream& out, const std::vector<T>& v) {
    Put(out, static_cast<uint64_t>(v.size()));
    out.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size() * sizeof(T)));
}
template <typename T>
bool TakeVector(std::istream& in, std::vector<T>& v, uint64_t limit) {
    uint64_t n = 0;
    if (!Take(in, n) || n > limit) return false;
    v.resize(static_cast<size_t>(n));
    return static_cast<bool>(in.read(reinterpret_cast<char*>(v.data()), static_cast<std::streamsize>(n * sizeof(T))));
}

} // namespace

uint64_t FontAtlas::CacheKey(const std::vector<unsigned char>& regular, const std::vector<unsigned char>& bold) {
    uint64_t h = 14695981039346656037ull;
    h = Fnv1a(h, regular.data(), regular.size());
    h = Fnv1a(h, bold.data(), bold.size());
    const float constants[] = {BAKE_EM_PX, static_cast<float>(PADDING), static_cast<float>(ON_EDGE), DIST_SCALE,
                               static_cast<float>(GAP), SPREAD_EM};
    h = Fnv1a(h, constants, sizeof constants);
    const uint64_t layout[] = {sizeof(Glyph), sizeof(Extra), sizeof(FontMetrics), KERN_RANGE,
                               sizeof(EXTRA_CODEPOINTS)};
    h = Fnv1a(h, layout, sizeof layout);
    return Fnv1a(h, EXTRA_CODEPOINTS, sizeof EXTRA_CODEPOINTS);
}

bool FontAtlas::LoadCache(const std::filesystem::path& file, uint64_t key) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    char magic[sizeof CACHE_MAGIC] = {};
    uint64_t storedKey = 0;
    if (!in.read(magic, sizeof magic) || !std::equal(magic, magic + sizeof magic, CACHE_MAGIC)) return false;
    if (!Take(in, storedKey) || storedKey != key) return false;
    int32_t dims[5] = {};
    if (!Take(in, dims)) return false;
    if (dims[0] <= 0 || dims[1] <= 0 || dims[0] > 8192 || dims[1] > 8192) return false;
    for (Face& f : faces) {
        if (!Take(in, f.metrics) || !Take(in, f.latin)) return false;
        if (!TakeVector(in, f.extra, std::size(EXTRA_CODEPOINTS))) return false;
        if (!TakeVector(in, f.kerning, KERN_RANGE * KERN_RANGE)) return false;
    }
    if (!TakeVector(in, pixels, static_cast<uint64_t>(dims[0]) * static_cast<uint64_t>(dims[1]))) return false;
    if (pixels.size() != static_cast<size_t>(dims[0]) * static_cast<size_t>(dims[1])) return false;
    width = dims[0];
    height = dims[1];
    shelfX = dims[2];
    shelfY = dims[3];
    shelfHeight = dims[4];
    return true;
}

void FontAtlas::SaveCache(const std::filesystem::path& file, uint64_t key) const {
    // Written aside and moved into place, so a reader (or another process baking at the same time)
    // never sees half a file.
    std::filesystem::path part = file;
    part += "." + std::to_string(getpid()) + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) return;
        out.write(CACHE_MAGIC, sizeof CACHE_MAGIC);
        Put(out, key);
        const int32_t dims[5] = {width, height, shelfX, shelfY, shelfHeight};
        Put(out, dims);
        for (const Face& f : faces) {
            Put(out, f.metrics);
            Put(out, f.latin);
            PutVector(out, f.extra);
            PutVector(out, f.kerning);
        }
        PutVector(out, pixels);
        if (!out) return;
    }
    std::error_code ec;
    std::filesystem::rename(part, file, ec);
    if (ec) std::filesystem::remove(part, ec);
}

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
    std::vector<unsigned char> regular, bold;
    const bool readable = ReadFile(regularFile, regular) && ReadFile(boldFile, bold);
    const uint64_t key = readable ? CacheKey(regular, bold) : 0;
    if (readable && LoadCache(CachePath(regularFile), key)) {
        built = true;
        return true;
    }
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
    if (readable) SaveCache(CachePath(regularFile), key);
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
