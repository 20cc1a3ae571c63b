/*
 * Turns font files into one sheet of distance field glyphs and answers lookups by face and code
 * point. Build reads the two faces, then either loads the sheet from the cache file or bakes and
 * saves it. A fallback font named through SetFallback stays unread until Get meets a character
 * from U+0100 up that the faces lack; its glyphs then join the same sheet. Texture coordinates are
 * stored in pixels and become fractions on the way out of Get, because the sheet's height can
 * still change.
 */
#include "platform/render/FontAtlas.h"

#include "engine/core/Log.h"
#include "engine/prefs/DataDir.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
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
// The field is 128 on the outline and falls by 25.6 per pixel outwards, so it reaches 0 after 5
// pixels, just where the padding ends.
constexpr float DIST_SCALE = 128.0f / PADDING;
// An empty pixel between neighbours, so a filtered sample at a glyph's rim does not pick up the
// next glyph.
constexpr int GAP = 1;
constexpr int FIRST_ROWS = 256;
// More characters than any text table needs; a corrupt character map cannot make the bake endless.
constexpr size_t MAX_FALLBACK_CHARS = 20000;

// Beyond Latin-1, the few signs the game's texts use.
constexpr uint32_t EXTRA_CODEPOINTS[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026,
                                         0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2713, 0x2715};

// An empty file counts as unreadable, so after true there is at least one byte behind data().
bool ReadFile(const std::filesystem::path& file, std::vector<unsigned char>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

// A read past the end gives 0, so a cut-off font yields zeros instead of an access out of range.
uint32_t Be16(const std::vector<unsigned char>& d, size_t at) {
    return at + 2 <= d.size() ? (uint32_t{d[at]} << 8) | d[at + 1] : 0;
}

uint32_t Be32(const std::vector<unsigned char>& d, size_t at) {
    return (Be16(d, at) << 16) | Be16(d, at + 2);
}

// Every character the font's character map (the one stb_truetype chose) gives a glyph, ascending.
// The segments and groups of formats 4 and 12 bound the search; each character in them is confirmed
// through stb_truetype, which knows the map's own gaps.
std::vector<uint32_t> MappedCodepoints(const stbtt_fontinfo& info, const std::vector<unsigned char>& ttf) {
    std::vector<uint32_t> out;
    auto add = [&](uint32_t first, uint32_t last) {
        // Besides dropping impossible code points, the cap keeps `++cp` from wrapping to 0 when a
        // damaged group ends at 0xFFFFFFFF, which would loop on.
        last = std::min(last, 0x10FFFFu);
        for (uint32_t cp = first; cp <= last && out.size() < MAX_FALLBACK_CHARS; ++cp)
            if (stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0) out.push_back(cp);
    };
    // index_map counts from the start of the font data, so it indexes `ttf` directly. The first
    // two bytes there hold the map's format.
    const size_t map = static_cast<size_t>(info.index_map);
    switch (Be16(ttf, map)) {
    case 4: {
        // Format 4 stores twice the number of segments.
        const size_t segments = Be16(ttf, map + 6) / 2;
        for (size_t i = 0; i < segments; ++i) {
            const uint32_t end = Be16(ttf, map + 14 + 2 * i);
            // The end codes start at byte 14 and are followed by two bytes of padding, then the
            // start codes. With 3 segments the ends lie at 14 to 19 and the starts begin at 16 + 6
            // = 22.
            const uint32_t start = Be16(ttf, map + 16 + 2 * segments + 2 * i);
            // The last segment ends the map at U+FFFF, which is no character.
            if (start <= end) add(start, std::min(end, 0xFFFDu));
        }
        break;
    }
    case 12: {
        const size_t groups = Be32(ttf, map + 12);
        // A group is 12 bytes: first character, last character, first glyph. The size check stops
        // at the last group that lies wholly in the file, whatever count the header claims.
        for (size_t i = 0; i < groups && map + 16 + 12 * (i + 1) <= ttf.size(); ++i)
            add(Be32(ttf, map + 16 + 12 * i), Be32(ttf, map + 20 + 12 * i));
        break;
    }
    default:
        // For other formats every code point up to U+FFFD is tried.
        add(0, 0xFFFD);
    }
    // Overlapping segments can give a character twice. The ascending order matters beyond this
    // function: BakeFallback stores glyphs in it and FindIn relies on it.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The baked atlas is kept in the user's cache folder (REGULAR.ttf.sdf-cache), so only the first start
// after the fonts or the baking change pays for the distance fields; the content folder may be
// read-only. Its key covers both font files, the baking constants and the layout of what is stored; a
// cache that does not match is baked over. The fallback face is never in it: it is baked at run time,
// when a text first needs it.
constexpr char CACHE_MAGIC[8] = {'Q', 'S', 'S', 'D', 'F', 'A', 'T', '2'};

// The hash goes on from `h`, so a chain of calls digests its blocks as if they were one run of
// bytes.
uint64_t Fnv1a(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// The cache file for these fonts, its folder made when missing; empty when there is no folder to keep
// it in, which is said in one info line: the atlas is then baked at every start.
std::filesystem::path CachePath(const std::filesystem::path& regularFile) {
#ifdef __EMSCRIPTEN__
    // The browser's file system lives in the page's memory and is gone with it: a cache there would
    // only cost its write.
    (void)regularFile;
    return {};
#else
    const std::filesystem::path dir = DefaultCacheDir();
    std::string error;
    if (!EnsureCacheDir(dir, error)) {
        log::Info("font: {}; the font's atlas is baked at every start", error);
        return {};
    }
    // Only the file name goes in, so fonts of the same name from different folders share one cache
    // file. The key tells them apart, and the later bake replaces the earlier.
    return dir / (regularFile.filename().string() + ".sdf-cache");
#endif
}

// Writes the value's bytes as they lie in memory, in the machine's own byte order and padding.
// Take must read the same type back.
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
    // The count is checked before the resize, so a damaged file cannot ask for a huge allocation.
    if (!Take(in, n) || n > limit) return false;
    v.resize(static_cast<size_t>(n));
    return static_cast<bool>(in.read(reinterpret_cast<char*>(v.data()), static_cast<std::streamsize>(n * sizeof(T))));
}

} // namespace

void FontAtlas::Sheet::Reset(int rows) {
    height = rows;
    // Zero is the far outside of a distance field, so unused pixels draw nothing.
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    shelfX = shelfY = shelfHeight = 0;
    dirty = true;
}

// Packs glyphs left to right on shelves and opens a new shelf below when the row is full. In a
// sheet 100 wide with shelfX 80 and a shelf 30 high, a glyph 25 wide does not fit (80 + 25 + 1 >
// 100), so it goes to x 0, 31 rows further down. The work is done on copies, so a refused glyph
// leaves the sheet as it was.
bool FontAtlas::Sheet::Place(int w, int h, int& x, int& y) {
    // Too wide even for an empty shelf; a new one would not help.
    if (w + GAP > width) return false;
    int nextX = shelfX, nextY = shelfY, nextHeight = shelfHeight;
    if (nextX + w + GAP > width) {
        nextY += nextHeight + GAP;
        nextX = 0;
        nextHeight = 0;
    }
    nextHeight = std::max(nextHeight, h);
    if (nextY + nextHeight > maxHeight) return false;
    x = nextX;
    y = nextY;
    shelfX = nextX + w + GAP;
    shelfY = nextY;
    shelfHeight = nextHeight;
    if (shelfY + shelfHeight > height) {
        // Doubles the height, or takes what the glyph needs if that is more, up to maxHeight: 256
        // rows become 512, but 600 if the shelf ends at 600. As the width stays fixed, the new
        // rows are appended and glyphs already placed keep their pixel positions.
        height = std::min(maxHeight, std::max(shelfY + shelfHeight, height * 2));
        pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    }
    return true;
}

void FontAtlas::Sheet::Fit() {
    // The minimum only lets the sheet shrink, to the lower edge of the last shelf.
    height = std::min(height, shelfY + shelfHeight);
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
}

// Writes `out` only when it returns Done, so after Missing or NoRoom the caller's glyph is
// unchanged.
FontAtlas::BakeResult FontAtlas::BakeGlyph(const stbtt_fontinfo& info, uint32_t codepoint, Sheet& sheet,
                                           Glyph& out) {
    const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
    // Index 0 is the font's own sign for a character it does not have.
    if (index == 0) return BakeResult::Missing;
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, BAKE_EM_PX);
    Glyph g;
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &lsb);
    // Glyph measures are kept in ems, so they serve every text size: an advance of 24 pixels at
    // the bake size of 48 is stored as 0.5.
    g.advance = static_cast<float>(advance) * scale / BAKE_EM_PX;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&info, scale, index, PADDING, ON_EDGE, DIST_SCALE, &w, &h, &xoff, &yoff);
    if (sdf == nullptr) { // a space: advance only
        out = g;
        return BakeResult::Done;
    }
    int x = 0, y = 0;
    const bool placed = sheet.Place(w, h, x, y);
    if (placed) {
        for (int row = 0; row < h; ++row)
            std::copy_n(sdf + row * w, w,
                        sheet.pixels.begin() + (static_cast<ptrdiff_t>(y + row) * sheet.width + x));
        g.visible = true;
        g.x0 = static_cast<float>(xoff) / BAKE_EM_PX;
        g.x1 = static_cast<float>(xoff + w) / BAKE_EM_PX;
        // The bitmap's y runs down from the baseline while glyph coordinates run up, hence the
        // minus signs and y0 as the lower edge. With yoff -36 and h 48, y0 is -12 / 48 = -0.25 and
        // y1 is 0.75.
        g.y0 = -static_cast<float>(yoff + h) / BAKE_EM_PX;
        g.y1 = -static_cast<float>(yoff) / BAKE_EM_PX;
        // Pixels, not fractions: a later glyph may make the sheet taller. Normalized divides at
        // lookup.
        g.u0 = static_cast<float>(x);
        g.u1 = static_cast<float>(x + w);
        g.v0 = static_cast<float>(y);
        g.v1 = static_cast<float>(y + h);
        out = g;
    }
    // The bitmap belongs to the caller and has to be freed whether or not it found a place.
    stbtt_FreeSDF(sdf, nullptr);
    return placed ? BakeResult::Done : BakeResult::NoRoom;
}

bool FontAtlas::BakeFace(const std::filesystem::path& file, Face& face, std::string& error) {
    std::vector<unsigned char> ttf;
    if (!ReadFile(file, ttf)) {
        error = "cannot read the font " + file.string();
        return false;
    }
    // `info` points into `ttf` rather than copying it, so the buffer must outlive every use of
    // `info` below.
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = "the font " + file.string() + " is not a TrueType font";
        return false;
    }
    const float toEm = stbtt_ScaleForMappingEmToPixels(&info, BAKE_EM_PX) / BAKE_EM_PX;
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    face.metrics = {static_cast<float>(ascent) * toEm, static_cast<float>(descent) * toEm,
                    static_cast<float>(lineGap) * toEm};

    // 127 to 159 are control characters and keep an empty entry. So does a character that is
    // missing or finds no room, which is why the result is not looked at: Find takes an advance of
    // 0 as absent.
    for (uint32_t cp = 32; cp < 256; ++cp) {
        face.latin[cp] = {};
        if (cp < 127 || cp >= 160) BakeGlyph(info, cp, sheet, face.latin[cp]);
    }
    face.extra.clear();
    // The table must stay ascending, because face.extra takes over its order and FindIn does a
    // binary search on it.
    for (uint32_t cp : EXTRA_CODEPOINTS) {
        Extra e{cp, {}};
        if (BakeGlyph(info, cp, sheet, e.glyph) == BakeResult::Done) face.extra.push_back(e);
    }
    // One row per left character and one column per right one. Pairs with a control character
    // below 32 stay 0.
    face.kerning.assign(KERN_RANGE * KERN_RANGE, 0.0f);
    for (uint32_t a = 32; a < KERN_RANGE; ++a)
        for (uint32_t b = 32; b < KERN_RANGE; ++b)
            face.kerning[a * KERN_RANGE + b] = static_cast<float>(stbtt_GetCodepointKernAdvance(
                                                   &info, static_cast<int>(a), static_cast<int>(b))) *
                                               toEm;
    return true;
}

uint64_t FontAtlas::CacheKey(const std::vector<unsigned char>& regular, const std::vector<unsigned char>& bold) {
    uint64_t h = 14695981039346656037ull;
    h = Fnv1a(h, regular.data(), regular.size());
    h = Fnv1a(h, bold.data(), bold.size());
    const float constants[] = {BAKE_EM_PX, static_cast<float>(PADDING), static_cast<float>(ON_EDGE), DIST_SCALE,
                               static_cast<float>(GAP), SPREAD_EM, static_cast<float>(FIRST_ROWS)};
    h = Fnv1a(h, constants, sizeof constants);
    // The sizes stand for the layout of the raw structs in the file. Reordering fields without
    // changing a size gives the same key, so such a change needs a new CACHE_MAGIC.
    const uint64_t layout[] = {sizeof(Glyph), sizeof(Extra), sizeof(FontMetrics), KERN_RANGE,
                               sizeof(EXTRA_CODEPOINTS)};
    h = Fnv1a(h, layout, sizeof layout);
    return Fnv1a(h, EXTRA_CODEPOINTS, sizeof EXTRA_CODEPOINTS);
}

// Reads the fields in exactly the order SaveCache writes them; change both together. A failure
// part way can leave the faces partly filled, so after false the caller has to bake, as Build
// does.
bool FontAtlas::LoadCache(const std::filesystem::path& file, uint64_t key) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    char magic[sizeof CACHE_MAGIC] = {};
    uint64_t storedKey = 0;
    if (!in.read(magic, sizeof magic) || !std::equal(magic, magic + sizeof magic, CACHE_MAGIC)) return false;
    if (!Take(in, storedKey) || storedKey != key) return false;
    int32_t dims[5] = {};
    if (!Take(in, dims)) return false;
    // Bounds the dimensions before they are multiplied into a pixel count. The width must be the
    // sheet's own, since glyph positions depend on it.
    if (dims[0] != sheet.width || dims[1] <= 0 || dims[1] > sheet.maxHeight) return false;
    for (Face& f : faces) {
        if (!Take(in, f.metrics) || !Take(in, f.latin)) return false;
        if (!TakeVector(in, f.extra, std::size(EXTRA_CODEPOINTS))) return false;
        if (!TakeVector(in, f.kerning, KERN_RANGE * KERN_RANGE)) return false;
    }
    const uint64_t cells = static_cast<uint64_t>(dims[0]) * static_cast<uint64_t>(dims[1]);
    // A shorter pixel array is refused too, as BakeGlyph copies rows by width and height without
    // checking.
    if (!TakeVector(in, sheet.pixels, cells) || sheet.pixels.size() != cells) return false;
    sheet.height = dims[1];
    // With the shelf position restored, fallback glyphs go after the loaded ones instead of over
    // them.
    sheet.shelfX = dims[2];
    sheet.shelfY = dims[3];
    sheet.shelfHeight = dims[4];
    sheet.dirty = true;
    return true;
}

bool FontAtlas::SaveCache(const std::filesystem::path& file, uint64_t key, std::string& error) const {
    // Written aside and moved into place, so a reader (or another process baking at the same time)
    // never sees half a file.
    std::filesystem::path part = file;
    // The process id gives each process a part file of its own.
    part += "." + std::to_string(getpid()) + ".part";
    std::error_code ec;
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write " + part.string() + ": " + std::strerror(errno);
            return false;
        }
        out.write(CACHE_MAGIC, sizeof CACHE_MAGIC);
        Put(out, key);
        const int32_t dims[5] = {sheet.width, sheet.height, sheet.shelfX, sheet.shelfY, sheet.shelfHeight};
        Put(out, dims);
        for (const Face& f : faces) {
            Put(out, f.metrics);
            Put(out, f.latin);
            PutVector(out, f.extra);
            PutVector(out, f.kerning);
        }
        PutVector(out, sheet.pixels);
        // Closed before the check, because buffered data may reach the disk only now and a full
        // disk would show up here.
        out.close();
        if (!out) {
            error = "cannot write " + part.string() + ": " + std::strerror(errno);
            std::filesystem::remove(part, ec);
            return false;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) {
        error = "cannot move " + part.string() + " to " + file.string() + ": " + ec.message();
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

// Returns false only when a face cannot be baked. `built` is cleared first, so after a failure the
// atlas does not pass for usable.
bool FontAtlas::Build(const std::filesystem::path& regularFile, const std::filesystem::path& boldFile,
                      std::string& error) {
    built = false;
    // The fallback's glyphs lived in the pixels about to be replaced.
    fallback.glyphs.clear();
    // A fallback that was baked or had failed becomes pending again too, so the next character
    // that needs it bakes it into the new sheet.
    if (fallback.state != FallbackState::None) fallback.state = FallbackState::Pending;
    std::vector<unsigned char> regular, bold;
    // If either file is unreadable, the cache is skipped and BakeFace below reads again and words
    // the error.
    const bool readable = ReadFile(regularFile, regular) && ReadFile(boldFile, bold);
    const uint64_t key = readable ? CacheKey(regular, bold) : 0;
    const std::filesystem::path cache = readable ? CachePath(regularFile) : std::filesystem::path();
    if (!cache.empty() && LoadCache(cache, key)) {
        built = true;
        return true;
    }
    sheet.Reset(FIRST_ROWS);
    if (!BakeFace(regularFile, faces[0], error) || !BakeFace(boldFile, faces[1], error)) return false;
    built = true;
    std::string cacheError;
    // A cache that cannot be saved costs time at the next start but does not fail the build.
    if (!cache.empty() && !SaveCache(cache, key, cacheError))
        log::Info("font: {}; the font's atlas is baked at every start", cacheError);
    return true;
}

// Reads nothing yet, so a wrong path shows up in the log at first use. An empty path turns the
// fallback off.
void FontAtlas::SetFallback(std::filesystem::path file) {
    fallback.glyphs.clear();
    fallback.state = file.empty() ? FallbackState::None : FallbackState::Pending;
    fallback.file = std::move(file);
}

// Const so that Get can call it, although it fills the fallback's glyphs and changes the sheet.
void FontAtlas::BakeFallback() const {
    // Whatever happens below, the file is tried once per run.
    fallback.state = FallbackState::Failed;
    const auto started = std::chrono::steady_clock::now();
    const std::string name = fallback.file.string();
    std::vector<unsigned char> ttf;
    if (!ReadFile(fallback.file, ttf)) {
        log::Error("font: cannot read the fallback font {}; characters the bundled faces lack show as '?'",
                   name);
        return;
    }
    stbtt_fontinfo info;
    const int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, ttf.data(), offset)) {
        log::Error("font: the fallback font {} is not a TrueType font; characters the bundled faces lack "
                   "show as '?'",
                   name);
        return;
    }
    const int rowsBefore = sheet.height;
    size_t leftOut = 0;
    for (uint32_t cp : MappedCodepoints(info, ttf)) {
        // The bundled faces' own glyphs win; both faces hold the same characters.
        if (Find(faces[0], cp) != nullptr) continue;
        Extra e{cp, {}};
        // After the first glyph without room, the rest are counted without computing their
        // distance fields, even those small enough to fit.
        const BakeResult r = leftOut > 0 ? BakeResult::NoRoom : BakeGlyph(info, cp, sheet, e.glyph);
        if (r == BakeResult::NoRoom) ++leftOut;
        // Code points arrive in ascending order, so the list is already sorted for FindIn.
        if (r == BakeResult::Done) fallback.glyphs.push_back(e);
    }
    // Find ignores the fallback's glyphs until this is set, so the list is not searched while it
    // is being filled.
    fallback.state = FallbackState::Baked;
    // Nothing is baked after the fallback: the atlas keeps only the rows it uses.
    sheet.Fit();
    sheet.dirty = true;
    if (leftOut > 0)
        log::Warn("font: the glyph atlas is full at {} rows; {} characters of {} show as '?'",
                  sheet.maxHeight, leftOut, name);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    log::Info("font: {} characters of the fallback font {} baked in {} ms; the atlas grew from {} to {} rows",
              fallback.glyphs.size(), name, ms.count(), rowsBefore, sheet.height);
}

// The list must be sorted by code point. lower_bound stops at the first entry not below the one
// sought, which may be a larger one, hence the test for equality.
const Glyph* FontAtlas::FindIn(const std::vector<Extra>& list, uint32_t codepoint) {
    auto it = std::lower_bound(list.begin(), list.end(), codepoint,
                               [](const Extra& e, uint32_t cp) { return e.codepoint < cp; });
    return it != list.end() && it->codepoint == codepoint ? &it->glyph : nullptr;
}

const Glyph* FontAtlas::Find(const Face& face, uint32_t codepoint) const {
    if (codepoint < 256) {
        const Glyph& g = face.latin[codepoint];
        // An advance of 0 marks an empty entry, except for the space, which counts as present in
        // any case. Below 256 the fallback is not asked.
        return g.advance > 0 || codepoint == ' ' ? &g : nullptr;
    }
    if (const Glyph* g = FindIn(face.extra, codepoint)) return g;
    return fallback.state == FallbackState::Baked ? FindIn(fallback.glyphs, codepoint) : nullptr;
}

Glyph FontAtlas::Normalized(const Glyph& stored) const {
    Glyph g = stored;
    if (!g.visible) return g;
    const float su = 1.0f / static_cast<float>(sheet.width), sv = 1.0f / static_cast<float>(sheet.height);
    g.u0 *= su, g.u1 *= su, g.v0 *= sv, g.v1 *= sv;
    return g;
}

Glyph FontAtlas::Get(FontFace face, uint32_t codepoint) const {
    const Face& f = faces[Index(face)];
    const Glyph* g = Find(f, codepoint);
    // Only the pending state starts a bake, so a fallback that failed is not read again at each
    // lookup.
    if (g == nullptr && codepoint >= 256 && fallback.state == FallbackState::Pending) {
        BakeFallback();
        g = Find(f, codepoint);
    }
    // What no font has shows as the face's own question mark, so the caller gets a glyph in every
    // case.
    return Normalized(g != nullptr ? *g : f.latin[static_cast<unsigned char>('?')]);
}

// Does not start the fallback's bake: a character that only the fallback has is reported as absent
// until Get has caused it.
bool FontAtlas::Has(FontFace face, uint32_t codepoint) const {
    return Find(faces[Index(face)], codepoint) != nullptr;
}

float FontAtlas::Kerning(FontFace face, uint32_t left, uint32_t right) const {
    if (left >= KERN_RANGE || right >= KERN_RANGE) return 0;
    const Face& f = faces[Index(face)];
    // The table is empty until a face has been baked or loaded. Values are in ems, like the
    // advances.
    return f.kerning.empty() ? 0 : f.kerning[left * KERN_RANGE + right];
}

} // namespace qs::render
