// The baked atlas is kept beside the regular face: a second start reads it back unchanged, and a
// cache that is damaged or was baked from other fonts is baked over.

#include "platform/render/FontAtlas.h"

#include "engine/content/Content.h"
#include "platform/render/Renderer.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

using namespace qs::render;
namespace fs = std::filesystem;

namespace {

class FontAtlasCache : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qs-font-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        auto r = qs::Content::Locate(Renderer::REGULAR_FONT, {".ttf"});
        auto b = qs::Content::Locate(Renderer::BOLD_FONT, {".ttf"});
        ASSERT_TRUE(r && b) << "the fonts are part of the content";
        regular = dir / "regular.ttf";
        bold = dir / "bold.ttf";
        fs::copy_file(*r, regular);
        fs::copy_file(*b, bold);
        cache = regular;
        cache += ".sdf-cache";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static void ExpectSame(const FontAtlas& a, const FontAtlas& b) {
        EXPECT_EQ(a.Width(), b.Width());
        EXPECT_EQ(a.Height(), b.Height());
        EXPECT_TRUE(a.Pixels() == b.Pixels());
        for (uint32_t cp : {uint32_t{'A'}, uint32_t{'g'}, uint32_t{0x2026}})
            for (FontFace f : {FontFace::Regular, FontFace::Bold}) {
                const Glyph& x = a.Get(f, cp);
                const Glyph& y = b.Get(f, cp);
                EXPECT_EQ(x.advance, y.advance);
                EXPECT_EQ(x.u0, y.u0);
                EXPECT_EQ(x.v1, y.v1);
                EXPECT_EQ(x.visible, y.visible);
            }
        EXPECT_EQ(a.Kerning(FontFace::Regular, 'A', 'V'), b.Kerning(FontFace::Regular, 'A', 'V'));
        EXPECT_EQ(a.Metrics(FontFace::Bold).ascent, b.Metrics(FontFace::Bold).ascent);
    }

    fs::path dir, regular, bold, cache;
};

TEST_F(FontAtlasCache, TheSecondBuildReadsBackWhatTheFirstBaked) {
    FontAtlas baked, read;
    std::string error;
    ASSERT_TRUE(baked.Build(regular, bold, error)) << error;
    ASSERT_TRUE(fs::exists(cache));
    const auto written = fs::last_write_time(cache);
    ASSERT_TRUE(read.Build(regular, bold, error)) << error;
    EXPECT_EQ(fs::last_write_time(cache), written) << "read, not baked again";
    ExpectSame(baked, read);
}

TEST_F(FontAtlasCache, ADamagedCacheOrOneOfOtherFontsIsBakedOver) {
    FontAtlas first;
    std::string error;
    ASSERT_TRUE(first.Build(regular, bold, error)) << error;
    const auto size = fs::file_size(cache);

    fs::resize_file(cache, size / 2);
    FontAtlas afterDamage;
    ASSERT_TRUE(afterDamage.Build(regular, bold, error)) << error;
    ExpectSame(first, afterDamage);
    EXPECT_EQ(fs::file_size(cache), size) << "written again whole";

    // The same cache with the faces swapped belongs to other fonts.
    FontAtlas swapped;
    fs::rename(bold, dir / "tmp.ttf");
    fs::copy_file(regular, bold);
    ASSERT_TRUE(swapped.Build(regular, bold, error)) << error;
    EXPECT_EQ(swapped.Get(FontFace::Bold, 'A').advance, first.Get(FontFace::Regular, 'A').advance);
    EXPECT_NE(swapped.Get(FontFace::Bold, 'A').advance, first.Get(FontFace::Bold, 'A').advance);
}
} // namespace
