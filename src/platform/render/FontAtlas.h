#pragma once
// The bundled DejaVu faces (regular and bold) as one signed-distance-field atlas, baked with
// stb_truetype when the renderer starts (or read back from the cache file the first bake left beside
// the regular face). A distance field stays crisp from small labels to the
// loading title, and gives the outlines of world texts for free. Metrics are in em units (multiply
// by the font size in pixels); the atlas is one 8-bit channel, 0.5 on the glyph's edge. This part
// needs no GL: the renderer uploads `Pixels()`.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qs::render {

enum class FontFace : uint8_t { Regular, Bold };

struct Glyph {
    float advance = 0;
    // The quad of the glyph's field relative to the pen on the baseline, y up; empty for a space.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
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
    bool Build(const std::filesystem::path& regularFile, const std::filesystem::path& boldFile,
               std::string& error);
    bool Built() const { return built; }

    // A character's glyph; characters the atlas lacks show as '?'.
    const Glyph& Get(FontFace face, uint32_t codepoint) const;
    // Extra advance between two characters, in em units (Latin letters; 0 elsewhere).
    float Kerning(FontFace face, uint32_t left, uint32_t right) const;
    const FontMetrics& Metrics(FontFace face) const { return faces[Index(face)].metrics; }

    int Width() const { return width; }
    int Height() const { return height; }
    const std::vector<uint8_t>& Pixels() const { return pixels; }

private:
    static constexpr uint32_t KERN_RANGE = 128;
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
    static int Index(FontFace f) { return f == FontFace::Bold ? 1 : 0; }
    bool BakeFace(const std::filesystem::path& file, Face& face, std::string& error);
    // The baked atlas, kept beside the regular face between runs.
    static uint64_t CacheKey(const std::vector<unsigned char>& regular, const std::vector<unsigned char>& bold);
    bool LoadCache(const std::filesystem::path& file, uint64_t key);
    void SaveCache(const std::filesystem::path& file, uint64_t key) const;
    bool Place(int w, int h, int& x, int& y);

    Face faces[2];
    std::vector<uint8_t> pixels;
    int width = 1024;
    int height = 0;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    bool built = false;
};

} // namespace qs::render
