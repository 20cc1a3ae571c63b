/*
 * Checks qs::ReadPlainJson against nlohmann's parser from both sides. Text inside the plain subset
 * must give the same value, kind for kind, and short decimals the same bits as from_chars. Text
 * outside the subset, malformed or merely unsupported, must be turned down by a false return. The
 * last test goes through qs::Content::LoadJson, which still has to load valid text the plain
 * reader turns down and to report malformed text in nlohmann's own words.
 */
#include "engine/content/JsonReader.h"

#include "content/TempContentRoot.h"
#include "engine/content/Content.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// nlohmann's == calls 1 and 1.0 (and unsigned and signed 1) equal; the reader must build the same
// kinds of value, so this compares the kinds too.
::testing::AssertionResult SameValue(const json& a, const json& b, const std::string& at = "root") {
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << at << ": " << a.type_name() << " " << a.dump() << " against "
                                             << b.type_name() << " " << b.dump();
    if (a.is_object()) {
        // Equal sizes let the loop below stop on a's end alone without running ib past b's.
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": key counts differ";
        // nlohmann keeps an object's keys sorted, so both sides are walked in key order, whatever
        // order the text had. A difference in the second element of {"a": [1, 2]} is reported at
        // root/a/1.
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key()) return ::testing::AssertionFailure() << at << ": key " << ia.key();
            if (auto r = SameValue(ia.value(), ib.value(), at + "/" + ia.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": lengths differ";
        for (size_t i = 0; i < a.size(); ++i)
            if (auto r = SameValue(a[i], b[i], at + "/" + std::to_string(i)); !r) return r;
        return ::testing::AssertionSuccess();
    }
    // Only scalars get here. This == takes 0.0 and -0.0 for equal, so the decimals test compares
    // bytes instead.
    if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
    return ::testing::AssertionSuccess();
}

std::string Nested(int depth) {
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

} // namespace

TEST(JsonReader, ReadsEveryContentFileAsNlohmannDoes) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(QS_CONTENT_DIR)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        const std::string text = testsupport::ReadBytes(entry.path());
        json quick;
        // Each content file has to stay within the plain subset: one accented letter would still
        // load through Content, yet stop the test here.
        ASSERT_TRUE(qs::ReadPlainJson(text, quick)) << entry.path();
        EXPECT_TRUE(SameValue(quick, json::parse(text))) << entry.path();
    }
    // Without a floor, a wrong directory with no JSON in it would pass, as the loop would check
    // nothing.
    EXPECT_GT(files, 50);
}

TEST(JsonReader, ReadsThePlainSubsetAsNlohmannDoes) {
    // Kinds count as well as values: 7 is unsigned, -7 signed, 3.0 and 1e3 floats. Where a key
    // comes twice the last value wins, so "b" ends as 3.
    const char* cases[] = {
        "0", "-0", "7", "-7", "123456789012345678", "-123456789012345678", "1.5", "-0.25", "1e3",
        "2E-2", "-1.25e+2", "0.1", "3.0", "1e-300",
        R"("")", R"("plain")", R"("a\"b\\c\/d\b\f\n\r\t")", R"("\\")",
        "true", "false", "null", "[]", "{}", "[[]]", R"({"a": {}})",
        " \t\r\n[1, -2, 3.5, \"x\", true, null, {\"k\": [ ]}] \n",
        R"({"b": 1, "a": 2, "b": 3})",
        R"({"name": "Crane", "position": [-25, 0, 15.5], "components": [{"type": "Shape"}]})",
    };
    for (const char* text : cases) {
        json quick;
        ASSERT_TRUE(qs::ReadPlainJson(text, quick)) << text;
        EXPECT_TRUE(SameValue(quick, json::parse(text))) << text;
    }
    json deep;
    EXPECT_TRUE(qs::ReadPlainJson(Nested(200), deep));
    EXPECT_TRUE(SameValue(deep, json::parse(Nested(200))));
}

// Short decimals are worked out from their digits instead of by from_chars: each must come out as the
// very double (sign of zero included) that from_chars makes of it, on both sides of 15 digits.
TEST(JsonReader, DecimalsComeOutAsTheCorrectlyRoundedDouble) {
    std::vector<std::string> texts = {"0.0", "-0.0", "0.1", "-0.3", "12.9", "-6.55", "0.000000000000001",
                                      "999999999999999.9", "99999999999999.99", "123456789012345.6",
                                      "1234567890123456.7", "0.30000000000000004", "8.5e0", "-0.05e1"};
    std::mt19937 rng(7);
    for (int n = 0; n < 20000; ++n) {
        // Between 1 and 17 digits, with the point after digit number `point`, counted from 0: four
        // digits and point 1 give a text like 37.05.
        const int count = 1 + static_cast<int>(rng() % 17), point = static_cast<int>(rng() % count);
        std::string t = rng() % 2 ? "-" : "";
        for (int i = 0; i < count; ++i) {
            // No leading zero before the point unless it stands alone there.
            const bool leading = i == 0 && point > 0;
            t += static_cast<char>('0' + (leading ? 1 + rng() % 9 : rng() % 10));
            if (i == point) t += '.';
        }
        // When the point falls after the last digit the text would end in "1.", which is not JSON,
        // so one more digit follows.
        if (t.back() == '.') t += '5';
        texts.push_back(t);
    }
    int wrong = 0;
    for (const std::string& t : texts) {
        json quick;
        double expected = 0;
        ASSERT_TRUE(qs::ReadPlainJson(t, quick)) << t;
        ASSERT_TRUE(quick.is_number_float()) << t;
        std::from_chars(t.data(), t.data() + t.size(), expected);
        const double got = quick.get<double>();
        // The bytes tell -0.0 from 0.0, which == would not. `wrong` counts each mismatch, but only
        // the first five are printed.
        if (std::memcmp(&got, &expected, sizeof got) != 0 && ++wrong <= 5)
            ADD_FAILURE() << t << ": " << got << " against " << expected;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(JsonReader, LeavesWhatIsOutsideTheSubsetOrMalformed) {
    struct Case {
        // A std::string, so that a case can hold a NUL byte: the length 4 given below keeps it.
        std::string text;
        bool valid; // what nlohmann's parser makes of it
    };
    // A false return does not mean bad JSON: the 20-digit number and the 300 nested arrays are
    // valid, and the 200 above are read. 1e400 is well formed but beyond a double's range, and
    // nlohmann refuses it.
    const Case cases[] = {
        {R"("caf\u00e9")", true},
        {"\"caf\xc3\xa9\"", true},
        {"12345678901234567890", true},
        {"-9223372036854775808", true},
        {"1e400", false},
        {Nested(300), true},
        {"", false},
        {"   ", false},
        {"[1,]", false},
        {R"({"a": 1,})", false},
        {R"({"a" 1})", false},
        {R"({a: 1})", false},
        {"01", false},
        {"1.", false},
        {".5", false},
        {"+1", false},
        {"1e", false},
        {"-", false},
        {"tru", false},
        {"nul", false},
        {R"("open)", false},
        {"\"tab\there\"", false},
        {R"("\x")", false},
        {"{} x", false},
        {"[1] // note", false},
        // nlohmann's parser takes a NUL byte for the end of the text.
        {std::string("[1]\0", 4), true},
        {"[1", false},
        {R"({"a": )", false},
    };
    for (const Case& c : cases) {
        json quick;
        EXPECT_FALSE(qs::ReadPlainJson(c.text, quick)) << c.text;
        EXPECT_EQ(json::accept(c.text), c.valid) << c.text;
    }
}

TEST(JsonReader, ContentKeepsNlohmannsAccountOfMalformedText) {
    TempContentRoot content;
    const std::string broken = "{\"name\": \"Broken\",\n \"position\": [1, 2,]}";
    content.Write("Prefab/Broken.json", broken);
    content.Write("Prefab/Accented.json", "{\"name\": \"caf\xc3\xa9\"}");

    json j;
    std::string error;
    EXPECT_EQ(qs::Content::LoadJson("Prefab/Broken", j, error), qs::Content::JsonStatus::Malformed);
    std::string expected;
    try {
        json unused = json::parse(broken);
    } catch (const json::exception& e) {
        expected = e.what();
    }
    // Had the parse thrown nothing, `expected` would be empty and the comparison below would prove
    // little.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(error, expected);

    // The raw UTF-8 letter is outside the plain subset, so this passes only if LoadJson goes on to
    // another parser after the refusal.
    EXPECT_EQ(qs::Content::LoadJson("Prefab/Accented", j, error), qs::Content::JsonStatus::Ok);
    EXPECT_EQ(j["name"], "caf\xc3\xa9");
}
