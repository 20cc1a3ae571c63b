/*
 * Runs tables of cell texts through ParseValue for five types and compares the returned flag, the
 * value left in the output and the number of errors logged. The cases fix three rules: an empty
 * cell succeeds with the type's zero value, blanks and a carriage return around the text are
 * dropped, and a failure logs exactly one error.
 */
#include "engine/core/Log.h"
#include "persistence/ParseValue.h"

#include <gtest/gtest.h>

namespace {

template <typename T>
struct Expect {
    const char* text;
    bool ok;
    T value;
};

template <typename T>
void Check(const std::vector<Expect<T>>& cases) {
    for (const auto& c : cases) {
        // A new capture for each case keeps the error count from carrying over to the next.
        qs::LogCapture cap;
        T out{};
        EXPECT_EQ(ParseValue(c.text, out), c.ok) << ParseTypeName<T>() << " '" << c.text << "'";
        EXPECT_EQ(out, c.value) << ParseTypeName<T>() << " '" << c.text << "'";
        EXPECT_EQ(cap.CountLevel(qs::LogLevel::Error), c.ok ? 0 : 1) << c.text;
    }
}

} // namespace

TEST(RefTableParseValue, CellsConvertToTheirTypes) {
    Check<int32_t>({{"", true, 0},
                    {"12", true, 12},
                    {" -3\r", true, -3},
                    {"+5", true, 5},
                    {"1.5", false, 0},
                    {"abc", false, 0},
                    {"99999999999", false, 0}});
    // The number that overflows int32_t above fits here.
    Check<int64_t>({{"99999999999", true, 99999999999LL}, {"x", false, 0}});
    Check<float>({{"", true, 0.0f},
                  {"0", true, 0.0f},
                  {"2.5", true, 2.5f},
                  {" 1e3 ", true, 1000.0f},
                  {"1,5", false, 0.0f}});
    Check<bool>({{"", true, false}, {"TRUE", true, true}, {"false", true, false}, {"1", false, false}});
    Check<std::string>({{"", true, ""}, {"  text \r", true, "text"}});
}

TEST(RefTableParseValue, AFailedParseLogsTheTypeTheTextAndWhy) {
    qs::LogCapture cap;
    // Starts at 1, so the zero checked below must come from ParseValue resetting the output on
    // failure.
    int32_t out = 1;
    EXPECT_FALSE(ParseValue("abc", out));
    EXPECT_EQ(out, 0);
    EXPECT_EQ(cap.Count(qs::LogLevel::Error, "ParseValue type:int, value:abc, failed: not a valid value"), 1);
}
