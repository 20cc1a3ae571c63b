// The baked atlas is kept in the user's cache folder, never beside the fonts: a second start reads it
// back unchanged, a cache that is damaged or was baked from other fonts is baked over, and where no
// cache can be kept every start bakes and says so once, as information.

#include "platform/render/FontAtlas.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "platform/render/Renderer.h"
#include "support/EnvVar.h"
#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using namespace qs::render;
using testsupport::EnvVar;
namespace fs = std::filesystem;

namespace {

// Each test builds a FontAtlas from copies of the two fonts, with XDG_CACHE_HOME and HOME pointing
// into a temporary folder, then looks at the cache file, the atlas and the captured log. A second
// Build in the same folders stands for a second start. Whether it read or baked shows in the cache
// file itself, while ExpectSame checks that the atlas comes out equal either way. GoogleTest makes
// a new fixture for each test, so none sees a cache left by another.
constexpr const char* NO_CACHE = "the font's atlas is baked at every start";

class FontAtlasCache : public testing::Test {
protected:
    void SetUp() override {
        auto r = qs::Content::Locate(Renderer::REGULAR_FONT, {".ttf"});
        auto b = qs::Content::Locate(Renderer::BOLD_FONT, {".ttf"});
        ASSERT_TRUE(r && b) << "the fonts are part of the content";
        // The copies let a test replace a font and count the folder's files without touching the
        // content.
        fs::create_directories(fonts);
        fs::copy_file(*r, regular);
        fs::copy_file(*b, bold);
        cache = root.Path() / "xdg" / "quayside" / "regular.ttf.sdf-cache";
    }
    // The result is returned as well as expected, because ASSERT macros cannot be used in a
    // function with a return value; callers wrap the call in ASSERT_TRUE to stop before using a
    // failed atlas.
    bool Build(FontAtlas& atlas) {
        std::string error;
        const bool ok = atlas.Build(regular, bold, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    // The fonts' folder holds the fonts and nothing else.
    void ExpectFontsAlone() const {
        int files = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(fonts))
            ++files;
        EXPECT_EQ(files, 2) << "nothing is written beside the fonts";
    }
    // Pixels are compared whole, glyphs by a sample: two ASCII letters and one code point beyond
    // ASCII, in both faces. Values must match exactly, with no tolerance for floats.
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

    // Members are initialised in this order, so root must stay ahead of the paths and variables
    // built from it.
    testsupport::TempDir root;
    const fs::path fonts = root.Path() / "content" / "Fonts";
    const fs::path regular = fonts / "regular.ttf";
    const fs::path bold = fonts / "bold.ttf";
    const fs::path home = root.Path() / "home";
    EnvVar xdgVar{"XDG_CACHE_HOME", (root.Path() / "xdg").c_str()};
    EnvVar homeVar{"HOME", home.c_str()};
    fs::path cache;
    qs::LogCapture log;
};

TEST_F(FontAtlasCache, TheCacheLandsInTheXdgCacheFolderElseUnderHome) {
    struct Case {
        const char* name;
        std::optional<fs::path> xdg; // unset when empty
        fs::path expected;
    };
    const Case cases[] = {
        {"XDG_CACHE_HOME", root.Path() / "elsewhere", root.Path() / "elsewhere" / "quayside"},
        {"unset", std::nullopt, home / ".cache" / "quayside"},
        {"relative, ignored", fs::path("relative-cache"), home / ".cache" / "quayside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnvVar xdg("XDG_CACHE_HOME", c.xdg ? c.xdg->c_str() : nullptr);
        FontAtlas atlas;
        ASSERT_TRUE(Build(atlas));
        EXPECT_TRUE(fs::is_regular_file(c.expected / "regular.ttf.sdf-cache"));
        // A relative value, if it were followed, would make a folder in the working directory.
        EXPECT_FALSE(fs::exists("relative-cache"));
        // The last two cases expect the same folder; a file left by one would let the next pass
        // without writing anything.
        fs::remove_all(c.expected);
    }
    ExpectFontsAlone();
    EXPECT_EQ(log.Lines().size(), 0u) << "a fresh start logs nothing: " << log.Lines()[0].text;
}

TEST_F(FontAtlasCache, TheSecondBuildReadsBackWhatTheFirstBaked) {
    FontAtlas baked, read;
    ASSERT_TRUE(Build(baked));
    struct stat first {};
    ASSERT_EQ(stat(cache.c_str(), &first), 0);
    struct stat folder {};
    ASSERT_EQ(stat(cache.parent_path().c_str(), &folder), 0);
    // The mask drops the file type bits; what remains must be access for the owner alone.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    ASSERT_TRUE(Build(read));
    struct stat second {};
    ASSERT_EQ(stat(cache.c_str(), &second), 0);
    // A bake writes a new file and moves it into place: the same file means it was only read.
    EXPECT_EQ(second.st_ino, first.st_ino) << "read, not baked again";
    // Writing into the existing file would keep its inode, so the time is compared too.
    EXPECT_EQ(second.st_mtim.tv_nsec, first.st_mtim.tv_nsec);
    ExpectSame(baked, read);
    ExpectFontsAlone();
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(FontAtlasCache, ADamagedCacheOrOneOfOtherFontsIsBakedOver) {
    FontAtlas first;
    ASSERT_TRUE(Build(first));
    const auto size = fs::file_size(cache);

    // The first half stays as it was, so only the missing end gives the damage away.
    fs::resize_file(cache, size / 2);
    FontAtlas afterDamage;
    ASSERT_TRUE(Build(afterDamage));
    ExpectSame(first, afterDamage);
    EXPECT_EQ(fs::file_size(cache), size) << "written again whole";

    // The same cache with the faces swapped belongs to other fonts.
    FontAtlas swapped;
    // Both paths stay the same and only the bold file's content changes, so a cache matched by
    // path alone would be caught. The old file has to go first, as copy_file fails on an existing
    // target.
    fs::rename(bold, root.Path() / "bold.ttf");
    fs::copy_file(regular, bold);
    ASSERT_TRUE(Build(swapped));
    EXPECT_EQ(swapped.Get(FontFace::Bold, 'A').advance, first.Get(FontFace::Regular, 'A').advance);
    // The two faces differ in this advance, so the check above can fail.
    EXPECT_NE(swapped.Get(FontFace::Bold, 'A').advance, first.Get(FontFace::Bold, 'A').advance);
    EXPECT_EQ(log.Lines().size(), 0u);
}

// Root ignores file modes, so the folder is made unusable by what stands in its way.
TEST_F(FontAtlasCache, WithNowhereToKeepTheCacheEveryStartBakesAndSaysSoOnce) {
    struct Case {
        const char* name;
        void (*block)(const fs::path& cache);
        const char* said;
    };
    // The first case puts a file at xdg, two levels above the cache file, so no folder can be made
    // inside it. The second puts a folder at the cache file's own path, and a file cannot be
    // renamed onto a folder.
    const Case cases[] = {
        {"a file where the folder would be",
         [](const fs::path& c) { std::ofstream(c.parent_path().parent_path()) << "x"; },
         "cannot create cache folder "},
        {"a folder where the file would be", [](const fs::path& c) { fs::create_directories(c / "kept"); },
         "cannot move "},
    };
    FontAtlas reference;
    ASSERT_TRUE(Build(reference));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This also removes the good cache that the reference build left, which would otherwise be
        // read.
        fs::remove_all(root.Path() / "xdg");
        c.block(cache);
        log.Clear();
        for (int start = 0; start < 2; ++start) {
            FontAtlas atlas;
            ASSERT_TRUE(Build(atlas));
            ExpectSame(reference, atlas);
        }
        EXPECT_EQ(log.CountContaining(qs::LogLevel::Info, NO_CACHE), 2) << "one line a start";
        EXPECT_EQ(log.CountContaining(qs::LogLevel::Info, c.said), 2);
        // Two lines in all, with both texts found twice, means each start's single line carries
        // both the notice and the reason.
        EXPECT_EQ(log.Lines().size(), 2u) << "no warning, no error";
        // In the first case xdg is a plain file, which a directory iterator would throw on.
        if (fs::is_directory(root.Path() / "xdg")) {
            for (const auto& e : fs::recursive_directory_iterator(root.Path() / "xdg"))
                EXPECT_NE(e.path().extension(), ".part") << "left behind: " << e.path();
        }
    }
}

} // namespace
