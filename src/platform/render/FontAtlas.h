#pragma once
// The bundled DejaVu faces (regular and bold) as one signed-distance-field atlas, baked with
// stb_truetype when the renderer starts (or read back from the file the first bake left in the user's
// cache folder, `DefaultCacheDir()`). A distance field stays crisp from small labels to the
// loading title, and gives the outlines of world texts for free. Metrics are in em units (multiply
// by the font size in pixels); the atlas is one 8-bit channel, 0.5 on the glyph's edge. This part
// needs no GL: the renderer uploads `Pixels()` whenever `Dirty()` says they changed.
//
// Characters the DejaVu faces lack (the Chinese texts) come from a fallback face, one weight for
// both regular and bold. It is read and baked only when a lookup first needs it, all its characters
// at once, into new rows at the bottom of the same atlas: a run that shows only Latin text never
// touches the file, and one that shows Chinese pays for it once.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct stbtt_fontinfo;

namespace qs::render {

enum class FontFace : uint8_t { Regular, Bold };

struct Glyph {
    float advance = 0;
    // The quad of the glyph's field relative to the pen on the baseline, y up; empty for a space.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Texture coordinates in the atlas as it is now: they change when the atlas grows.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool visible = false;
};

struct FontMetrics {
    float ascent = 0.93f;
    float descent = -0.24f; // below the baseline, negative
    float lineGap = 0;
    float LineHeight() const { return ascent - descent + lineGap; }
};

class FontAtlas {
public:
    // Distance, in em units, over which the field falls from the edge to nothing.
    static constexpr float SPREAD_EM = 5.0f / 48.0f;

    // Bakes both faces from TTF files; false with `error` set when a file cannot be read or parsed.
    // The fallback face set before stays set, to be baked again when needed.
    bool Build(const std::filesystem::path& regularFile, const std::filesystem::path& boldFile,
               std::string& error);
    bool Built() const { return built; }
    // The TTF file of the fallback face. Nothing is read here; a missing or broken file is logged
    // once, when a text first needs it, and its characters show as '?'.
    void SetFallback(std::filesystem::path file);
    // The most rows the atlas may grow to: the tallest texture the GPU takes (4096 until told).
    // Fallback glyphs beyond it show as '?', with a warning.
    void SetMaxHeight(int rows) { sheet.maxHeight = rows; }

    // A character's glyph; characters the atlas lacks show as '?'. The first lookup of a character
    // beyond the DejaVu faces bakes the fallback face.
    Glyph Get(FontFace face, uint32_t codepoint) const;
    // Whether the character has its own glyph in the atlas now; never bakes the fallback.
    bool Has(FontFace face, uint32_t codepoint) const;
    // Extra advance between two characters, in em units (Latin letters; 0 elsewhere).
    float Kerning(FontFace face, uint32_t left, uint32_t right) const;
    const FontMetrics& Metrics(FontFace face) const { return faces[Index(face)].metrics; }

    int Width() const { return sheet.width; }
    int Height() const { return sheet.height; }
    const std::vector<uint8_t>& Pixels() const { return sheet.pixels; }
    // Set when the pixels or their size changed since the last `ClearDirty()`.
    bool Dirty() const { return sheet.dirty; }
    void ClearDirty() { sheet.dirty = false; }

private:
    static constexpr uint32_t KERN_RANGE = 128;
    // Stored glyphs keep their texture rectangle in atlas pixels; `Get` divides by the atlas's size
    // of the moment, so growing the atlas leaves them as they are.
    struct Extra {
        uint32_t codepoint;
        Glyph glyph;
    };
    struct Face {
        FontMetrics metrics;
        Glyph latin[256];
        std::vector<Extra> extra;   // sorted by codepoint
        std::vector<float> kerning; // KERN_RANGE x KERN_RANGE
    };
    // The pixels and the shelf packer that places glyphs in them, row by row, growing the height.
    struct Sheet {
        std::vector<uint8_t> pixels;
        int width = 1024;
        int height = 0;
        int maxHeight = 4096;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
        bool dirty = false;
        void Reset(int rows);
        // Where a w x h field goes; false when it would make the sheet taller than `maxHeight`.
        bool Place(int w, int h, int& x, int& y);
        // Drops the rows below the last shelf, which growing by doubling left empty.
        void Fit();
    };
    enum class BakeResult : uint8_t { Missing, Done, NoRoom };
    enum class FallbackState : uint8_t { None, Pending, Baked, Failed };
    struct Fallback {
        std::filesystem::path file;
        FallbackState state = FallbackState::None;
        std::vector<Extra> glyphs; // sorted by codepoint
    };
    static int Index(FontFace f) { return f == FontFace::Bold ? 1 : 0; }
    static BakeResult BakeGlyph(const stbtt_fontinfo& info, uint32_t codepoint, Sheet& sheet, Glyph& out);
    bool BakeFace(const std::filesystem::path& file, Face& face, std::string& error);
    // The baked faces, kept in the user's cache folder between runs.
    static uint64_t CacheKey(const std::vector<unsigned char>& regular, const std::vector<unsigned char>& bold);
    bool LoadCache(const std::filesystem::path& file, uint64_t key);
    bool SaveCache(const std::filesystem::path& file, uint64_t key, std::string& error) const;
    static const Glyph* FindIn(const std::vector<Extra>& list, uint32_t codepoint);
    // The glyph as stored, or null when the atlas lacks it.
    const Glyph* Find(const Face& face, uint32_t codepoint) const;
    void BakeFallback() const;
    Glyph Normalized(const Glyph& stored) const;

    Face faces[2];
    bool built = false;
    // Lookups are const for the passes that draw; the fallback's bake behind them only adds glyphs
    // and rows, so these two change under const.
    mutable Sheet sheet;
    mutable Fallback fallback;
};

} // namespace qs::render
