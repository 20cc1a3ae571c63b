// The parser of script lines, on its own: words, comments and quotes, and each built-in command's
// checked arguments, with the error texts the runner prints.

#include "platform/script/ScriptLine.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptLine, WordsHonourQuotesEscapesAndComments) {
    struct Case {
        const char* text;
        std::vector<std::string> words;
    };
    // A # starts a comment at the beginning of a word but is an ordinary letter inside one, as in
    // List/#1. Within quotes a backslash escapes a quote or another backslash; before any other
    // letter, as in \c, it stays in the word. An empty pair of quotes still counts as a word.
    const Case cases[] = {
        {"", {}},
        {"  \t\r", {}},
        {"# only a comment", {}},
        {"state # trailing", {"state"}},
        {"click W List/#1", {"click", "W", "List/#1"}},
        {R"x(ui W "Root/Top/bg/txtMoney (1)")x", {"ui", "W", "Root/Top/bg/txtMoney (1)"}},
        {R"(ui W "a \"b\" \\ \c")", {"ui", "W", R"(a "b" \ \c)"}},
        {R"("" x)", {"", "x"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words;
        std::string error;
        EXPECT_TRUE(SplitScriptWords(c.text, words, error)) << c.text;
        EXPECT_EQ(words, c.words) << c.text;
    }
    std::vector<std::string> words;
    std::string error;
    EXPECT_FALSE(SplitScriptWords(R"(ui W "open)", words, error));
    EXPECT_EQ(error, "a quoted word is not closed");
}

TEST(ScriptLine, BuiltInCommandsGiveTheirCheckedArguments) {
    // One ScriptLine serves all the parses below, so each successful parse has to replace the op
    // left by the line before.
    ScriptLine line;
    std::string error;
    ASSERT_TRUE(ParseScriptLine("frames 12", line, error));
    EXPECT_EQ(line.op, ScriptOp::Frames);
    EXPECT_EQ(line.frames, 12);
    ASSERT_TRUE(ParseScriptLine("wait 0.25", line, error));
    EXPECT_EQ(line.op, ScriptOp::Wait);
    EXPECT_DOUBLE_EQ(line.seconds, 0.25);
    ASSERT_TRUE(ParseScriptLine("drag +1 -2 3e2 4 -5", line, error));
    EXPECT_EQ(line.op, ScriptOp::Drag);
    // A leading plus and an exponent are accepted, so 3e2 reads as 300. The fifth argument, -5, is
    // raised to 0 and not refused, unlike a negative wait.
    const double drag[5] = {1, -2, 300, 4, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(line.numbers[i], drag[i]) << i;
    ASSERT_TRUE(ParseScriptLine("gamestate GameOver", line, error));
    EXPECT_EQ(line.state, GameState::GameOver);
    ASSERT_TRUE(ParseScriptLine("ads fail", line, error));
    EXPECT_EQ(line.adMode, qs::AdMode::Fail);
    ASSERT_TRUE(ParseScriptLine("screenshot out.png", line, error));
    // A command the parser does not know is no error: it comes back as Other with all its words,
    // the name first, for the caller to deal with.
    EXPECT_EQ(line.op, ScriptOp::Other);
    EXPECT_EQ(line.words, (std::vector<std::string>{"screenshot", "out.png"}));
    ASSERT_TRUE(ParseScriptLine("  # nothing", line, error));
    EXPECT_EQ(line.op, ScriptOp::Empty);
}

TEST(ScriptLine, MalformedLinesSayWhatIsWrong) {
    struct Case {
        const char* text;
        const char* error;
    };
    // A wrong argument count is reported by number, a bad value by quoting the word as it was
    // written. The rows cover values that read as numbers yet are refused, such as inf, nan, a
    // negative duration and a fraction of a frame.
    const Case cases[] = {
        {"frames", "frames takes 1 argument"},
        {"state now", "state takes 0 arguments"},
        {"frames -1", "frames needs a whole number of frames, not \"-1\""},
        {"frames 1.5", "frames needs a whole number of frames, not \"1.5\""},
        {"wait inf", "wait needs a number of seconds, not \"inf\""},
        {"wait -1", "wait needs a number of seconds, not \"-1\""},
        {"focus 2", "focus takes 0 or 1, not \"2\""},
        {"tap nan 5", "tap needs numbers, not \"nan\""},
        {"drag 0 0 1 1 inf", "drag needs numbers, not \"inf\""},
        // Gestures run in floats: a finite double beyond a float's range would become infinite.
        {"tap 1e39 0", "tap needs numbers, not \"1e39\""},
        {"pinch 1 1 1 1 -1e300", "pinch needs numbers, not \"-1e300\""},
        {"ads sometimes", "ads takes ready, none or fail, not \"sometimes\""},
        {"send Nothing", "send: no message named \"Nothing\""},
        {"gamestate None", "gamestate takes Loading, Main, Battle or GameOver, not \"None\""},
    };
    for (const Case& c : cases) {
        ScriptLine line;
        std::string error;
        EXPECT_FALSE(ParseScriptLine(c.text, line, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// A line that fails part-way leaves nothing of itself behind for the next line to inherit.
TEST(ScriptLine, AFailedArgumentKeepsTheValueBeforeIt) {
    ScriptLine line;
    std::string error;
    ASSERT_TRUE(ParseScriptLine("drag 1 2 3 4 5", line, error));
    // The fifth number fails after four good ones, and its slot keeps the 5 from the line before,
    // so no infinity gets into the stored numbers.
    EXPECT_FALSE(ParseScriptLine("drag 0 0 1 1 inf", line, error));
    EXPECT_DOUBLE_EQ(line.numbers[4], 5);
    EXPECT_FALSE(ParseScriptLine("wait nan", line, error));
    // The number is beyond a 64-bit integer. It must be refused, neither wrapped round nor cut to
    // the largest value, and frames stays at 0 because no frames line has succeeded on this
    // object.
    EXPECT_FALSE(ParseScriptLine("frames 99999999999999999999", line, error));
    EXPECT_EQ(line.frames, 0);
}

} // namespace
