// Log lines printed on stderr: a line that comes again is counted, not printed each time.

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <string>

namespace {

int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// What the lines print on stderr.
template <typename F>
std::string Printed(F&& lines) {
    // Warnings print too while the lines run.
    qs::log::SetLevel(qs::LogLevel::Info);
    testing::internal::CaptureStderr();
    lines();
    std::string out = testing::internal::GetCapturedStderr();
    qs::log::SetLevel(qs::LogLevel::Error);
    return out;
}

} // namespace

TEST(LogRepeats, AFloodOfOneLinePrintsItOnceThenItsCountAtEachPowerOfTenAndWhenItGivesWay) {
    const std::string out = Printed([] {
        for (int i = 0; i < 125; ++i)
            qs::log::Error("flood of one line");
        // Enough other lines to push it out of the lines kept for comparison.
        for (int i = 0; i < 10; ++i)
            qs::log::Error("flood gives way " + std::to_string(i));
    });
    EXPECT_EQ(Occurrences(out, "error: flood of one line\n"), 1) << out;
    EXPECT_EQ(Occurrences(out, "error: flood of one line (repeated 10 times)\n"), 1) << out;
    EXPECT_EQ(Occurrences(out, "error: flood of one line (repeated 100 times)\n"), 1) << out;
    EXPECT_EQ(Occurrences(out, "error: flood of one line (repeated 124 times)\n"), 1) << out;
    EXPECT_EQ(Occurrences(out, "flood gives way"), 10) << out;
}

TEST(LogRepeats, InterleavedRepeatsAreCountedAndTheSameTextAtAnotherLevelIsItsOwnLine) {
    const std::string out = Printed([] {
        for (int i = 0; i < 3; ++i) {
            qs::log::Error("interleaved one");
            qs::log::Warn("interleaved two");
            qs::log::Warn("interleaved one");
        }
    });
    EXPECT_EQ(Occurrences(out, "error: interleaved one\n"), 1) << out;
    EXPECT_EQ(Occurrences(out, "warning: interleaved one\n"), 1) << out;
    EXPECT_EQ(Occurrences(out, "warning: interleaved two\n"), 1) << out;
}

TEST(LogRepeats, ACaptureStillSeesEveryLine) {
    qs::LogCapture cap;
    for (int i = 0; i < 20; ++i)
        qs::log::Error("captured repeat");
    EXPECT_EQ(cap.Count(qs::LogLevel::Error, "captured repeat"), 20);
}
