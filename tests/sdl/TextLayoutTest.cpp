// Texts laid out with the bundled fonts: placed by their alignment in the box, broken between words
// that would overflow it and at newlines, coloured by their rich-text runs, kerned, and with a '?'
// for characters the fonts lack. Chinese texts: broken between characters with punctuation kept in
// place, drawn from the fallback face, which is baked only when a text first needs it.

#include "platform/render/TextLayout.h"

#include "AllocCounter.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/ui/RichText.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace qs::render;

namespace {

// One atlas of the regular and bold faces is built for the whole suite, with no fallback face set;
// each test gets its own layout. Tests share the atlas, so they should only read from it.
class TextLayoutTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        atlas = new FontAtlas();
        std::string error;
        auto regular = qs::Content::Locate(Renderer::REGULAR_FONT, {".ttf"});
        auto bold = qs::Content::Locate(Renderer::BOLD_FONT, {".ttf"});
        ASSERT_TRUE(regular && bold) << "the fonts are part of the content";
        ASSERT_TRUE(atlas->Build(*regular, *bold, error)) << error;
    }
    static void TearDownTestSuite() {
        delete atlas;
        // Set back to null so that no stale pointer is left if the suite is set up again in the
        // same process, as with repeated runs.
        atlas = nullptr;
    }
    struct Bounds {
        // Starts inside out, so the first quad sets all four sides. With no quads it stays that
        // way, so callers need at least one visible letter.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    };
    // Bounds of the letters' ink: the quads less the distance field's margin round each glyph.
    static Bounds Ink(std::span<const GlyphQuad> quads, float pixelSize) {
        // The spread is in ems, so times the pixel size it is the margin in pixels.
        const float m = FontAtlas::SPREAD_EM * pixelSize;
        Bounds b;
        for (const GlyphQuad& q : quads)
            b = {std::min(b.x0, q.x0 + m), std::min(b.y0, q.y0 + m), std::max(b.x1, q.x1 - m),
                 std::max(b.y1, q.y1 - m)};
        return b;
    }
    static FontAtlas* atlas;
    TextLayout layout;
};
FontAtlas* TextLayoutTest::atlas = nullptr;

TEST_F(TextLayoutTest, AlignmentPlacesTheTextInItsBox) {
    struct Case {
        qs::TextAnchor anchor;
        // The share of the free width that lies left of the ink: 0 left, 0.5 middle, 1 right.
        float hFraction;
        float vFraction; // 0 bottom, 1 top: where the ink's middle sits
    };
    const Case cases[] = {
        {qs::TextAnchor::UpperLeft, 0, 1},  {qs::TextAnchor::MiddleCenter, 0.5f, 0.5f},
        {qs::TextAnchor::LowerRight, 1, 0}, {qs::TextAnchor::UpperRight, 1, 1},
        {qs::TextAnchor::LowerLeft, 0, 0},  {qs::TextAnchor::MiddleLeft, 0, 0.5f},
    };
    const float boxW = 400, boxH = 200;
    for (const Case& c : cases) {
        TextStyle style;
        style.pixelSize = 40;
        style.alignment = c.anchor;
        Bounds b = Ink(layout.Layout(*atlas, "Gold", {}, style, boxW, boxH), style.pixelSize);
        const float inkW = b.x1 - b.x0, inkMidY = (b.y0 + b.y1) * 0.5f;
        // Ink 100 wide in the 400 box would start at 0, 150 or 300 for the three fractions. The
        // tolerance leaves room for the blank space a glyph has beside its ink.
        EXPECT_NEAR(b.x0, (boxW - inkW) * c.hFraction, 8) << static_cast<int>(c.anchor);
        const float lineH = atlas->Metrics(FontFace::Regular).LineHeight() * 40;
        // At the top or bottom the line's middle lies half a line height inside the box edge.
        // Comparing floats with == is fine here, as 0 and 1 are exact values from the table.
        const float expectMid = c.vFraction == 1 ? boxH - lineH / 2 : c.vFraction == 0 ? lineH / 2 : boxH / 2;
        EXPECT_NEAR(inkMidY, expectMid, 10) << static_cast<int>(c.anchor);
        EXPECT_GE(b.x0, -1);
        EXPECT_LE(b.x1, boxW + 1);
    }
}

TEST_F(TextLayoutTest, LinesBreakBetweenWordsAndAtNewlines) {
    struct Case {
        const char* text;
        // 0 means no wrapping; only newlines break then.
        float wrapWidth;
        int lines;
    };
    // The edge cases: a single word wider than the box stays whole and overflows, an empty text
    // still counts as one line, and a newline at the end opens a second, empty line.
    const Case cases[] = {
        {"Gold per second", 0, 1},
        {"Gold per second", 120, 3},
        {"Gold\nper second", 0, 2},
        {"Unbreakable", 20, 1},
        {"", 0, 1},
        {"ends with a newline\n", 0, 2},
    };
    for (const Case& c : cases) {
        TextStyle style;
        style.pixelSize = 30;
        style.wrapWidth = c.wrapWidth;
        layout.Layout(*atlas, c.text, {}, style, c.wrapWidth, 100);
        EXPECT_EQ(layout.LineCount(), c.lines) << c.text;
        // One-line cases are left out because "Unbreakable" is meant to be wider than its 20
        // pixels.
        if (c.wrapWidth > 0 && c.lines > 1) {
            EXPECT_LE(layout.Width(), c.wrapWidth) << c.text;
        }
    }
    TextStyle style;
    style.pixelSize = 30;
    // Line count and quads are separate matters: the empty text above has one line but nothing to
    // draw.
    EXPECT_TRUE(layout.Layout(*atlas, "", {}, style, 100, 100).empty());
    EXPECT_EQ(layout.Layout(*atlas, "a b", {}, style, 100, 100).size(), 2u) << "spaces have no quad";
}

TEST_F(TextLayoutTest, RichTextRunsColourTheirLetters) {
    std::string shown;
    std::vector<qs::TextRun> runs;
    // The tags are stripped, leaving "+25 gold" in `shown` and the red stretch over "25" in
    // `runs`. Layout needs both from the same parse.
    qs::ParseRichText("+<color=#FF0000>25</color> gold", shown, runs);
    TextStyle style;
    style.color = {1, 1, 1, 0.5f};
    style.alpha = 0.5f;
    auto quads = layout.Layout(*atlas, shown, runs, style, 300, 50);
    // Quad indices are not byte indices: the space has no quad, so quads 1 and 2 are the digits
    // and 3 is the 'g'.
    ASSERT_EQ(quads.size(), 7u); // "+25gold"
    // The style's colour already carries its alpha and comes out as 0.5, not 0.25; style.alpha is
    // applied to the run's colour only, 1 * 0.5.
    EXPECT_EQ(quads[0].color, style.color);
    EXPECT_EQ(quads[1].color, (qs::Color{1, 0, 0, 0.5f})) << "a run's colour takes the graphic's alpha";
    EXPECT_EQ(quads[2].color, (qs::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(quads[3].color, style.color);
}

TEST_F(TextLayoutTest, KerningAndMissingCharacters) {
    EXPECT_LT(atlas->Kerning(FontFace::Regular, 'A', 'V'), 0) << "DejaVu kerns AV";
    const Glyph question = atlas->Get(FontFace::Regular, '?');
    const Glyph missing = atlas->Get(FontFace::Regular, 0x4E2D); // a CJK character DejaVu Sans lacks
    EXPECT_TRUE(missing.visible);
    // The same place in the atlas means the same glyph, so the missing character is drawn as the
    // question mark.
    EXPECT_EQ(missing.u0, question.u0);
    EXPECT_TRUE(atlas->Get(FontFace::Bold, 0x20AC).visible) << "the euro sign is baked";
    EXPECT_GT(atlas->Get(FontFace::Bold, 'W').advance, atlas->Get(FontFace::Regular, 'W').advance)
        << "two faces";
    // The text below is in two pieces because "\xC3b" would be read as a single hex escape. 0xC3
    // opens a two-byte sequence that 'b' cannot continue, so the quads are 'a', the replacement
    // and 'b'.
    TextStyle style;
    style.pixelSize = 20;
    // Malformed UTF-8 shows as one replacement each, not as garbage or a crash.
    EXPECT_EQ(layout.Layout(*atlas, std::string("a\xC3") + "b", {}, style, 200, 50).size(), 3u);
}

// An atlas of the bundled faces with the fallback face set, not yet baked.
std::unique_ptr<FontAtlas> MakeAtlas(const std::filesystem::path& fallback) {
    auto made = std::make_unique<FontAtlas>();
    auto regular = qs::Content::Locate(Renderer::REGULAR_FONT, {".ttf"});
    auto bold = qs::Content::Locate(Renderer::BOLD_FONT, {".ttf"});
    std::string error;
    // Null when a font is not found or the build fails; callers assert on it before use.
    if (!regular || !bold || !made->Build(*regular, *bold, error)) return nullptr;
    // This does not report a bad path: the file is first read when a character needs it, so an
    // atlas with a missing fallback is still returned.
    made->SetFallback(fallback);
    // Cleared so that a later Dirty() can only mean that something was baked after this point.
    made->ClearDirty();
    return made;
}

std::filesystem::path FallbackFile() {
    return qs::Content::Root() / (std::string(Renderer::FALLBACK_FONT) + ".ttf");
}

// A small UTF-8 decoder for the tests' own texts. It expects well-formed input and does not check
// continuation bytes.
std::vector<uint32_t> Codepoints(std::string_view utf8) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells how many bytes follow: none below 0x80, one below 0xE0, two below
        // 0xF0, otherwise three.
        const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        // Keeps the lead byte's payload bits; each following byte adds six more. For 港, bytes E6
        // B8 AF, that is 6, then 0x1B8, then 0x6E2F. The bounds check in the loop stops at a
        // sequence cut off by the end of the text.
        uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
        for (int k = 1; k <= extra && i + static_cast<size_t>(k) < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3Fu);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Shares one atlas whose fallback face is baked during set-up, so these tests look at line
// breaking and glyphs, not at when the bake happens.
class ChineseTextTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The raw static pointer takes over ownership; TearDownTestSuite deletes it.
        atlas = MakeAtlas(FallbackFile()).release();
        ASSERT_NE(atlas, nullptr) << "the fonts are part of the content";
        // Every text here is Chinese: the first lookup bakes the fallback face.
        ASSERT_TRUE(atlas->Get(FontFace::Regular, U'港').visible);
    }
    static void TearDownTestSuite() {
        delete atlas;
        atlas = nullptr;
    }
    // The last layout's lines, joined by '|'.
    std::string Lines(std::string_view text) const {
        std::string out;
        for (int i = 0; i < layout.LineCount(); ++i) {
            // The range is in bytes, with `last` one past the end, so `text` must be the very
            // string last laid out. Newlines and the spaces a line broke at belong to no line,
            // which is why the expected strings lack them.
            auto [first, last] = layout.LineBytes(i);
            if (i > 0) out += '|';
            out += text.substr(first, last - first);
        }
        return out;
    }
    static FontAtlas* atlas;
    TextLayout layout;
};
FontAtlas* ChineseTextTest::atlas = nullptr;

TEST_F(ChineseTextTest, LinesBreakBetweenCharactersWithPunctuationKeptInPlace) {
    struct Case {
        const char* text;
        float ideographs; // the wrap width in ideographs' advances; 0 never breaks
        const char* lines;
    };
    // For "免费，加速" at a width of 2, breaking after two characters would start a line with the
    // comma. So 费 moves down with it, giving "免", then "费，", then "加速".
    const Case cases[] = {
        {"出售收入合并", 0, "出售收入合并"},
        {"出售收入合并", 4, "出售收入|合并"},
        {"地图\n加速", 0, "地图|加速"},
        // Closing punctuation takes the character before it to the next line.
        {"点击加速！", 4, "点击加|速！"},
        {"免费，加速", 2, "免|费，|加速"},
        {"加载中…", 3, "加载|中…"},
        {"加速!", 2, "加|速!"},
        // An opening bracket goes with the character after it.
        {"收入（免费）", 3, "收入|（免|费）"},
        // Latin words break only at their spaces, and next to a Chinese character.
        {"出售 Quayside 港口", 5, "出售|Quayside|港口"},
        {"Quayside港口", 2, "Quayside|港口"},
        {"1号港口", 2, "1号|港口"},
    };
    const float px = 30;
    // One ideograph's advance in pixels is the unit of the wrap widths.
    const float em = atlas->Get(FontFace::Regular, U'港').advance * px;
    for (const Case& c : cases) {
        // Checked first because a missing character would be laid out as a '?' with an advance of
        // its own, and the wrong line breaks would hide the real cause.
        for (uint32_t cp : Codepoints(c.text))
            ASSERT_TRUE(cp == '\n' || atlas->Has(FontFace::Regular, cp))
                << "U+" << std::hex << cp << " of " << c.text << " is not in the fallback font";
        TextStyle style;
        style.pixelSize = px;
        // Half a pixel of room: the lines are exact multiples of the advance.
        style.wrapWidth = c.ideographs > 0 ? c.ideographs * em + 0.5f : 0;
        layout.Layout(*atlas, c.text, {}, style, style.wrapWidth, 200);
        EXPECT_EQ(Lines(c.text), c.lines) << c.text << " in " << c.ideographs;
    }
}

TEST_F(ChineseTextTest, IdeographsStandOnTheBaselineOfTheDigits) {
    TextStyle style;
    style.pixelSize = 40;
    std::span<const GlyphQuad> quads = layout.Layout(*atlas, "1号", {}, style, 200, 100);
    ASSERT_EQ(quads.size(), 2u);
    const float margin = FontAtlas::SPREAD_EM * style.pixelSize;
    const GlyphQuad &digit = quads[0], &ideograph = quads[1];
    // Ink: the quads less the field's margin. An ideograph sits a little below the baseline and
    // rises above the digit's top, within the line.
    EXPECT_NEAR(ideograph.y0 + margin, digit.y0 + margin, 0.15f * style.pixelSize);
    // Tops may differ by 0.05 * 40 = 2 pixels in the digit's favour; the bottoms above may differ
    // by 6 either way.
    EXPECT_GT(ideograph.y1 - margin, digit.y1 - margin - 0.05f * style.pixelSize);
    EXPECT_LT(ideograph.y1 - margin, 100.0f);
    // Neighbouring quads overlap by their margins. Ink following ink means x0 + margin > x1 -
    // margin, hence the two margins on the right.
    EXPECT_GT(ideograph.x0, digit.x1 - 2 * margin) << "the ideograph follows the digit";
    EXPECT_GT(ideograph.v1, ideograph.v0);
}

TEST_F(ChineseTextTest, EveryChineseTextOfTheLanguageTableHasItsGlyphs) {
    std::optional<std::string> table = qs::Content::LoadText("refdata/language");
    ASSERT_TRUE(table.has_value());
    std::istringstream in(*table);
    std::string line;
    int number = 0, texts = 0;
    while (std::getline(in, line)) {
        // Counted before the skip, so `number` is the line's number in the table, starting at 1,
        // as the failure message prints it.
        if (++number <= 2) continue; // the description and the field names
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        // Everything after the first tab is the text, even if it holds further tabs.
        std::string text = line.substr(tab + 1);
        // The table writes a line break as a backslash and an 'n'. The pair becomes a space so
        // that its two characters are not checked as if they were drawn.
        for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at))
            text.replace(at, 2, " ");
        ++texts;
        for (uint32_t cp : Codepoints(text)) {
            // A carriage return stays at the end when the table has CRLF line ends, since getline
            // removes only the newline; neither it nor a tab needs a glyph.
            if (cp == '\r' || cp == '\t') continue;
            EXPECT_TRUE(atlas->Has(FontFace::Regular, cp) && atlas->Has(FontFace::Bold, cp))
                << "U+" << std::hex << cp << " of line " << std::dec << number << " (" << text
                << ") has no glyph: run scripts/gen_cjk_font";
        }
    }
    // Without this, a table with no usable lines would pass unchecked.
    EXPECT_GT(texts, 0);
}

TEST(FontFallbackTest, IsBakedWhenAChineseTextIsFirstLaidOutAndNotBefore) {
    std::unique_ptr<FontAtlas> atlas = MakeAtlas(FallbackFile());
    ASSERT_NE(atlas, nullptr);
    TextLayout layout;
    TextStyle style;
    // The height and a Latin glyph before the bake, to compare with afterwards.
    const int rows = atlas->Height();
    const Glyph latin = atlas->Get(FontFace::Regular, 'G');
    // Accents, the euro sign, an ellipsis, an arrow and a tick: being outside ASCII is not enough
    // to set off the bake.
    for (const char* english : {"Gold per second", "Loading…", "€ 25 → ✓", "Ünïcödé"})
        layout.Layout(*atlas, english, {}, style, 300, 100);
    // Has only reports what is baked, while Get and Layout can cause a bake; the atlas is still
    // clean after this call.
    EXPECT_FALSE(atlas->Has(FontFace::Regular, U'港')) << "no Chinese text yet";
    EXPECT_FALSE(atlas->Dirty());
    EXPECT_EQ(atlas->Height(), rows);

    qs::LogCapture log;
    // The span does not own its quads, so they are checked before the layout is used again.
    const std::span<const GlyphQuad> quads = layout.Layout(*atlas, "港口", {}, style, 300, 100);
    EXPECT_TRUE(atlas->Has(FontFace::Regular, U'港'));
    EXPECT_TRUE(atlas->Has(FontFace::Bold, U'港')) << "one weight serves both faces";
    EXPECT_TRUE(atlas->Has(FontFace::Bold, U'！')) << "all of the font's characters at once";
    EXPECT_TRUE(atlas->Dirty()) << "the renderer must upload again";
    EXPECT_GT(atlas->Height(), rows);
    EXPECT_EQ(log.CountLevel(qs::LogLevel::Error), 0);
    const Glyph question = atlas->Get(FontFace::Regular, '?');
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NE(quads[0].u0, quads[1].u0);
    for (const GlyphQuad& q : quads)
        EXPECT_FALSE(q.u0 == question.u0 && q.v0 == question.v0) << "not a '?'";
    // The Latin glyphs stay where they were in a taller atlas.
    const Glyph moved = atlas->Get(FontFace::Regular, 'G');
    // v is a fraction of the height, so the same row has a smaller v in a taller atlas: row 128 is
    // 0.25 of 512 but 0.125 of 1024. Multiplying by the height gives the row back. The width
    // stays, so u can be compared directly. Coordinates kept from before a bake are therefore out
    // of date.
    EXPECT_FLOAT_EQ(moved.v0 * static_cast<float>(atlas->Height()), latin.v0 * static_cast<float>(rows));
    EXPECT_FLOAT_EQ(moved.u0, latin.u0);

    // Once is enough: a character the font lacks afterwards is a '?' with no second bake.
    atlas->ClearDirty();
    const int grown = atlas->Height();
    const Glyph absent = atlas->Get(FontFace::Regular, 0x9F98);
    EXPECT_EQ(absent.u0, question.u0);
    EXPECT_FALSE(atlas->Dirty());
    EXPECT_EQ(atlas->Height(), grown);

    // Laying the text out again, as every frame does, allocates nothing.
    layout.Layout(*atlas, "点击加速！", {}, style, 300, 100);
    // Counted only after one layout of this text, so that buffers which grow on first use are not
    // included.
    const uint64_t before = bench::AllocationCount();
    for (int i = 0; i < 10; ++i)
        layout.Layout(*atlas, "点击加速！", {}, style, 300, 100);
    EXPECT_EQ(bench::AllocationCount() - before, 0u);
}

TEST(FontFallbackTest, AMissingOrBrokenFileGivesQuestionMarksAndOneErrorLine) {
    struct Case {
        std::filesystem::path file;
        const char* error;
    };
    // Two ways to fail: a file that is not there, and one that can be read but is no font.
    const Case cases[] = {
        {qs::Content::Root() / "Fonts/NoSuchFont.ttf", "cannot read the fallback font"},
        {qs::Content::Root() / "Fonts/LICENSE", "is not a TrueType font"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<FontAtlas> atlas = MakeAtlas(c.file);
        ASSERT_NE(atlas, nullptr);
        TextLayout layout;
        TextStyle style;
        // Capturing starts after the atlas is made, so the lines counted come from laying out
        // texts.
        qs::LogCapture log;
        layout.Layout(*atlas, "Gold … € →", {}, style, 300, 100);
        EXPECT_TRUE(log.Lines().empty()) << "a Latin text never reads the file";
        const Glyph question = atlas->Get(FontFace::Regular, '?');
        // Several frames, with one error expected for all of them together: the failed load is
        // remembered and not tried again for each character or frame.
        for (int frame = 0; frame < 3; ++frame) {
            const std::span<const GlyphQuad> quads = layout.Layout(*atlas, "港口！", {}, style, 300, 100);
            ASSERT_EQ(quads.size(), 3u);
            for (const GlyphQuad& q : quads)
                EXPECT_EQ(q.u0, question.u0) << c.file;
        }
        EXPECT_EQ(log.CountLevel(qs::LogLevel::Error), 1) << c.file;
        EXPECT_EQ(log.CountContaining(qs::LogLevel::Error, c.error), 1) << c.file;
        EXPECT_FALSE(atlas->Has(FontFace::Regular, U'港'));
    }
}

TEST(FontFallbackTest, AFullAtlasLeavesTheRestAsQuestionMarksWithAWarning) {
    std::unique_ptr<FontAtlas> atlas = MakeAtlas(FallbackFile());
    ASSERT_NE(atlas, nullptr);
    // Room for a few shelves of ideographs below the Latin glyphs, as a small GPU would give.
    const int maxRows = atlas->Height() + 120;
    // Must come before the first Chinese text, because that is when the whole fallback face is
    // baked.
    atlas->SetMaxHeight(maxRows);
    qs::LogCapture log;
    TextLayout layout;
    TextStyle style;
    layout.Layout(*atlas, "出售收入合并点击加速免费", {}, style, 300, 100);
    EXPECT_LE(atlas->Height(), maxRows);
    // One warning for the whole bake, not one for each character left out.
    EXPECT_EQ(log.CountContaining(qs::LogLevel::Warning, "the glyph atlas is full"), 1);
    EXPECT_EQ(log.CountLevel(qs::LogLevel::Error), 0);
    const std::vector<uint32_t> text = Codepoints("出售收入合并点击加速免费");
    // Counts how many of the text's twelve characters got a glyph; the test needs some but not
    // all, so the limit above has to stay between the two.
    const auto baked = std::count_if(text.begin(), text.end(),
                                     [&](uint32_t cp) { return atlas->Has(FontFace::Regular, cp); });
    EXPECT_GT(baked, 0) << "what fits is baked";
    // count_if gives a signed number, so the size is cast to compare like with like.
    EXPECT_LT(baked, static_cast<long>(text.size())) << "the rest is left out";
}

} // namespace
