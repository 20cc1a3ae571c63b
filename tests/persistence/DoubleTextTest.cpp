/*
 * Pins down the text that FormatDouble writes for a double and what ParseDouble makes of text. One
 * table of values and expected texts goes through a shared helper, run once as it is and once
 * under a locale with a decimal comma, so both runs must agree. Other tables show which texts the
 * parser takes, how it clamps numbers beyond the range and which texts it answers with an empty
 * optional.
 */
#include "persistence/DoubleText.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <locale>

namespace {

struct FormatCase {
    double value;
    const char* text;
};

const FormatCase FORMAT_CASES[] = {
    {0, "0"},
    {-0.0, "0"},
    {150, "150"},
    {150.25, "150.25"},
    {-2.5, "-2.5"},
    {0.1 + 0.2, "0.3"},
    {1.0 / 3, "0.333333333333333"},
    {2.0 / 3, "0.666666666666667"},
    {12345678901234.5, "12345678901234.5"},
    {999999999999999, "999999999999999"},
    // Rounding to 15 digits carries into the exponent, which then calls for exponent form.
    {999999999999999.9, "1E+15"},
    {1e15, "1E+15"},
    {2.5e15, "2.5E+15"},
    {1e20, "1E+20"},
    {123456789012345678.0, "1.23456789012346E+17"},
    {1e100, "1E+100"},
    {-1.5e300, "-1.5E+300"},
    {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
    {0.0001, "0.0001"},
    {0.000123, "0.000123"},
    {1e-5, "1E-05"},
    {1.5e-5, "1.5E-05"},
    {-1e-7, "-1E-07"},
    {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
    {std::nan(""), "NaN"},
    {std::numeric_limits<double>::infinity(), "Infinity"},
    {-std::numeric_limits<double>::infinity(), "-Infinity"},
};

// The round trip compares texts, not values, because fifteen digits can lose the last bits: 1.0 /
// 3 reads back as 0.333333333333333, a slightly different double that still writes the same text.
// The largest double rounds up to 1.79769313486232E+308, which is beyond the range, so it gets
// back only through the parser's clamp. NaN also passes this way, though it never equals itself.
void ExpectFormatTable() {
    for (const FormatCase& c : FORMAT_CASES) {
        std::string text = FormatDouble(c.value);
        EXPECT_EQ(text, c.text) << "for " << c.value;
        // The text reads back to a value that writes the same text.
        auto back = ParseDouble(text);
        // Stops here on a refusal, since the next line dereferences the optional.
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(FormatDouble(*back), text);
    }
}

TEST(DoubleText, FormatsWithFifteenSignificantDigits) {
    ExpectFormatTable();
}

TEST(DoubleText, ValuesOfAtMostFifteenDigitsReadBackExactly) {
    for (double v : {150.25, 0.3, 1e20, 2.5e15, 1e-5, -2.5, 12345678901234.5, 0.000123}) {
        EXPECT_EQ(ParseDouble(FormatDouble(v)), v) << FormatDouble(v);
    }
}

TEST(DoubleText, ParsesDecimalTextAndRejectsTheRest) {
    const std::pair<const char*, double> accepted[] = {
        {"150", 150},
        {" 150.25 ", 150.25},
        {"\t-0.5\n", -0.5},
        {"+2.5", 2.5},
        {".5", 0.5},
        {"5.", 5},
        {"1e20", 1e20},
        {"1E+20", 1e20},
        {"1E-05", 1e-5},
        {"-1.5e300", -1.5e300},
        {"Infinity", std::numeric_limits<double>::infinity()},
        {"-Infinity", -std::numeric_limits<double>::infinity()},
        // Beyond the range: the largest finite double, or zero.
        {"1e400", std::numeric_limits<double>::max()},
        {"-12.5e399", -std::numeric_limits<double>::max()},
        {"1e-400", 0},
        {"0.00001e-330", 0},
    };
    for (const auto& [text, value] : accepted)
        EXPECT_EQ(ParseDouble(text), value) << text;
    // NaN equals nothing, so it can't sit in the table above. A refusal would become 0 and fail
    // the check.
    EXPECT_TRUE(std::isnan(ParseDouble("NaN").value_or(0)));

    // Words are matched by case: "Infinity" is accepted above, "infinity" is not.
    for (const char* text : {"", "   ", "abc", "1,5", "12abc", "1.2.3", "1e", "e5", "+-1", "--1", "0x10",
                             "inf", "nan", "infinity", "1 2", "+", "-"}) {
        EXPECT_EQ(ParseDouble(text), std::nullopt) << '"' << text << '"';
    }
}

// A decimal comma in the process locale must not leak into saves.
TEST(DoubleText, IgnoresTheProcessLocale) {
    // Systems spell the same locale differently, so the first name that setlocale takes is used.
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"};
    const char* found = nullptr;
    for (const char* name : names) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            found = name;
            break;
        }
    }
    if (found == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
    // Setting the global C++ locale covers streams as well as the C functions. The old one is kept
    // so that later tests in this process get it back.
    std::locale previous = std::locale::global(std::locale(found));
    ExpectFormatTable();
    EXPECT_EQ(ParseDouble("150.25"), 150.25);
    EXPECT_EQ(ParseDouble("150,25"), std::nullopt);
    std::locale::global(previous);
    std::setlocale(LC_ALL, "C");
}

} // namespace
