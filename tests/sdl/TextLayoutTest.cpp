// Texts laid out with the bundled fonts: placed by their alignment in the box, broken between words
// that would overflow it and at newlines, coloured by their rich-text runs, kerned, and with a '?'
// for characters the fonts lack.

#include "platform/render/TextLayout.h"

#include "engine/content/Content.h"
#include "engine/ui/RichText.h"
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

using namespace qs::render;

namespace {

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
        atlas = nullptr;
    }
    struct Bounds {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    };
    // Bounds of the letters' ink: the quads less the distance field's margin round each glyph.
    static Bounds Ink(std::span<const GlyphQuad> quads, float pixelSize) {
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
        EXPECT_NEAR(b.x0, (boxW - inkW) * c.hFraction, 8) << static_cast<int>(c.anchor);
        const float lineH = atlas->Metrics(FontFace::Regular).LineHeight() * 40;
        const float expectMid = c.vFraction == 1 ? boxH - lineH / 2 : c.vFraction == 0 ? lineH / 2 : boxH / 2;
        EXPECT_NEAR(inkMidY, expectMid, 10) << static_cast<int>(c.anchor);
        EXPECT_GE(b.x0, -1);
        EXPECT_LE(b.x1, boxW + 1);
    }
}

TEST_F(TextLayoutTest, LinesBreakBetweenWordsAndAtNewlines) {
    struct Case {
        const char* text;
        float wrapWidth;
        int lines;
    };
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
        if (c.wrapWidth > 0 && c.lines > 1) {
            EXPECT_LE(layout.Width(), c.wrapWidth) << c.text;
        }
    }
    TextStyle style;
    style.pixelSize = 30;
    EXPECT_TRUE(layout.Layout(*atlas, "", {}, style, 100, 100).empty());
    EXPECT_EQ(layout.Layout(*atlas, "a b", {}, style, 100, 100).size(), 2u) << "spaces have no quad";
}

TEST_F(TextLayoutTest, RichTextRunsColourTheirLetters) {
    std::string shown;
    std::vector<qs::TextRun> runs;
    qs::ParseRichText("+<color=#FF0000>25</color> gold", shown, runs);
    TextStyle style;
    style.color = {1, 1, 1, 0.5f};
    style.alpha = 0.5f;
    auto quads = layout.Layout(*atlas, shown, runs, style, 300, 50);
    ASSERT_EQ(quads.size(), 7u); // "+25gold"
    EXPECT_EQ(quads[0].color, style.color);
    EXPECT_EQ(quads[1].color, (qs::Color{1, 0, 0, 0.5f})) << "a run's colour takes the graphic's alpha";
    EXPECT_EQ(quads[2].color, (qs::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(quads[3].color, style.color);
}

TEST_F(TextLayoutTest, KerningAndMissingCharacters) {
    EXPECT_LT(atlas->Kerning(FontFace::Regular, 'A', 'V'), 0) << "DejaVu kerns AV";
    const Glyph& question = atlas->Get(FontFace::Regular, '?');
    const Glyph& missing = atlas->Get(FontFace::Regular, 0x4E2D); // a CJK character DejaVu Sans lacks
    EXPECT_TRUE(missing.visible);
    EXPECT_EQ(missing.u0, question.u0);
    EXPECT_TRUE(atlas->Get(FontFace::Bold, 0x20AC).visible) << "the euro sign is baked";
    EXPECT_GT(atlas->Get(FontFace::Bold, 'W').advance, atlas->Get(FontFace::Regular, 'W').advance)
        << "two faces";
    TextStyle style;
    style.pixelSize = 20;
    // Malformed UTF-8 shows as one replacement each, not as garbage or a crash.
    EXPECT_EQ(layout.Layout(*atlas, std::string("a\xC3") + "b", {}, style, 200, 50).size(), 3u);
}

} // namespace
