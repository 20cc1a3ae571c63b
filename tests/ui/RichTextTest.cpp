/*
 * Tests the parser that splits text with colour tags into the shown string and a list of runs, and
 * the Text component that applies it or shows the source as it is. A run's start and length count
 * characters of the shown string, so tags that were taken out do not count.
 */
#include "engine/ui/RichText.h"

#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace qs;

namespace {

constexpr Color RED{1, 0, 0, 1};
constexpr Color GREEN{0, 1, 0, 1};

TextRun Plain(uint32_t start, uint32_t length) {
    return {start, length, false, {}};
}
TextRun Colored(uint32_t start, uint32_t length, Color c) {
    return {start, length, true, c};
}

struct RichCase {
    const char* source;
    const char* shown;
    std::vector<TextRun> runs;
};

} // namespace

TEST(RichText, ColourTagsBecomeRunsAndMalformedTagsStayText) {
    // A closing tag pairs with the innermost open one, and the outer colour then resumes.
    // Neighbouring runs of one colour merge, and an empty coloured stretch leaves no run. An
    // opening tag that is never closed stays as 15 plain characters, so the green run in that case
    // starts at 15 + 1 = 16.
    const RichCase cases[] = {
        {"plain", "plain", {Plain(0, 5)}},
        {"", "", {}},
        {"<color=#FF0000>red</color> text", "red text", {Colored(0, 3, RED), Plain(3, 5)}},
        {"a<color=#FF0000>b<color=#00FF00>c</color>d</color>e",
         "abcde",
         {Plain(0, 1), Colored(1, 1, RED), Colored(2, 1, GREEN), Colored(3, 1, RED), Plain(4, 1)}},
        {"<color=\"#00FF0080\">x</color>", "x", {Colored(0, 1, {0, 1, 0, 128.0f / 255.0f})}},
        {"<color=#FF0000>a</color><color=#FF0000>b</color>", "ab", {Colored(0, 2, RED)}},
        {"<color=#FF0000></color>x", "x", {Plain(0, 1)}},
        // Malformed or unpaired tags are shown as they are.
        {"<color=#GG0000>x</color>", "<color=#GG0000>x</color>", {Plain(0, 24)}},
        {"<color=#FF0000>x", "<color=#FF0000>x", {Plain(0, 16)}},
        {"x</color>", "x</color>", {Plain(0, 9)}},
        {"<color=#FF0000>a<color=#00FF00>b</color>",
         "<color=#FF0000>ab",
         {Plain(0, 16), Colored(16, 1, GREEN)}},
        {"1 < 2 <color=#FF0000", "1 < 2 <color=#FF0000", {Plain(0, 20)}},
    };
    // Both outputs are reused across the cases, so the parser must replace what they held; the
    // empty source right after the first case depends on it.
    std::string shown;
    std::vector<TextRun> runs;
    for (const RichCase& c : cases) {
        ParseRichText(c.source, shown, runs);
        EXPECT_EQ(shown, c.shown) << c.source;
        EXPECT_EQ(runs, c.runs) << c.source;
    }
}

TEST(RichText, TextShowsTagsAsTheyAreWhenRichTextIsOff) {
    Text text;
    text.SetText("<color=#FF0000>9</color>K");
    // Rich text is on without being asked for.
    EXPECT_EQ(text.shownText(), "9K");
    text.SetRichText(false);
    EXPECT_EQ(text.shownText(), "<color=#FF0000>9</color>K");
    // The full source is back as one plain run, 15 + 1 + 8 + 1 = 25 characters, so the component
    // must have kept the source with its tags.
    EXPECT_EQ(text.runs(), (std::vector<TextRun>{Plain(0, 25)}));
}
