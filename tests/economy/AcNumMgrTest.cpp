// The display of amounts: a few digits and the unit suffix of their power of 1000, as every screen
// shows them.

#include "economy/AcNumMgr.h"

#include "content/TempContentRoot.h"
#include "engine/core/Log.h"
#include "persistence/RefDataMgr.h"
#include "persistence/RefUnits.h"
#include "scene/FoundationTest.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using qs::LogLevel;

namespace {

class AcNum : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        LoadUnits();
    }
    void TearDown() override {
        RefUnits::cacheMap().clear();
        FoundationTest::TearDown();
    }
    // Loads the units table from the content root that is current.
    static void LoadUnits() {
        RefUnits::cacheMap().clear();
        qs::LogCapture quiet;
        RefDataMgr::LoadGeneric<int, RefUnits>(RefUnits::cacheMap());
        ASSERT_FALSE(RefUnits::cacheMap().empty());
    }
    static std::string Suffix(int row) { return RefUnits::GetRef(row)->Part; }
};

} // namespace

TEST_F(AcNum, AmountsShowTheirDigitsAndTheSuffixOfTheirPowerOfAThousand) {
    const std::string k = Suffix(0), m = Suffix(1);
    struct Case {
        double amount;
        std::string shown;
    };
    const Case cases[] = {
        {0, "0"},
        {150, "150"},
        {999.4, "999"},
        {999.5, "1000"},
        {1000, "1" + k},
        {1500, "1.5" + k},
        {2000, "2" + k},
        {10000, "10" + k},
        {12345, "12.3" + k},
        {100000, "100" + k},
        {120000, "120" + k},
        {100500, "100.5" + k},
        {123456, "123.5" + k},
        {123060, "123" + k},
        {999999, "1000" + k},
        {1e6, "1" + m},
        {8e7, "80" + m},
        {1.5e9, "1.5" + Suffix(2)},
    };
    qs::LogCapture cap;
    for (const Case& c : cases)
        EXPECT_EQ(AcNumMgr::ACNum(c.amount, false, 3), c.shown) << c.amount;
    EXPECT_EQ(cap.CountLevel(LogLevel::Error), 0);
}

TEST_F(AcNum, RoundingWorksOnFifteenDigitsAndTakesHalvesAwayFromZero) {
    struct Case {
        double amount;
        bool getFloat;
        std::string shown;
    };
    const Case cases[] = {
        // 0.15 and 1.45 lie just below their halves in binary; their 15-digit forms are halves.
        {0.15, true, "0.2"},      {1.45, true, "1.5"},  {1.25, true, "1.3"},
        {2.5, false, "3"},        {0.5, false, "1"},    {-2.5, false, "-3"},
        {0.1 + 0.2, true, "0.3"}, {12.0, true, "12.0"}, {-1.5, true, "-1.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AcNumMgr::ACNum(c.amount, c.getFloat, 3), c.shown) << c.amount;
}

TEST_F(AcNum, NegativeAmountsAreNeverScaled) {
    EXPECT_EQ(AcNumMgr::ACNum(-5000, false, 3), "-5000");
    EXPECT_EQ(AcNumMgr::ACNum(-2.5e7, false, 3), "-25000000");
}

TEST_F(AcNum, TheLimitFollowsTheUnitCount) {
    EXPECT_EQ(AcNumMgr::ACNum(9999, false, 4), "9999");
    EXPECT_EQ(AcNumMgr::ACNum(12345, false, 4), "12.3" + Suffix(0));
    EXPECT_EQ(AcNumMgr::ACNum(12345678, false, 4), "12.3" + Suffix(1));
}

// Out of range, places and unit counts are brought within it: a negative count of places asked for a
// text longer than memory, and a unit count of -400 (a limit of 0) scaled for ever.
TEST_F(AcNum, PlacesAndUnitCountsOutsideTheirRangeAreBroughtWithinIt) {
    EXPECT_EQ(AcNumMgr::FormatFixed(2.5, -78), "3");
    EXPECT_EQ(AcNumMgr::FormatFixed(0.125, 100), AcNumMgr::FormatFixed(0.125, AcNumMgr::MAX_DECIMALS));
    EXPECT_EQ(AcNumMgr::ACNum(1500, false, -400), "1.5" + Suffix(0));
    EXPECT_EQ(AcNumMgr::ACNum(1500, false, 0), "1.5" + Suffix(0));
    EXPECT_EQ(AcNumMgr::ACNum(1e20, false, 99), AcNumMgr::ACNum(1e20, false, AcNumMgr::MAX_UNIT_COUNT));
}

TEST_F(AcNum, ValuesThatAreNotFiniteNumbersAreShownWithoutScaling) {
    // Infinity divided by 1000 stays infinite: scaling it would never end.
    EXPECT_EQ(AcNumMgr::ACNum(std::numeric_limits<double>::infinity(), false, 3), "Infinity");
    EXPECT_EQ(AcNumMgr::ACNum(-std::numeric_limits<double>::infinity(), false, 3), "-Infinity");
    EXPECT_EQ(AcNumMgr::ACNum(std::numeric_limits<double>::quiet_NaN(), false, 3), "NaN");
    EXPECT_EQ(AcNumMgr::ACNum(std::numeric_limits<double>::max(), false, 3), "179.8" + Suffix(101));
}

TEST_F(AcNum, GetUnitGivesTheRowBelowItsNumberWithinTheTable) {
    const int rows = static_cast<int>(RefUnits::cacheMap().size());
    qs::LogCapture cap;
    EXPECT_EQ(AcNumMgr::GetUnit(-1), "");
    EXPECT_EQ(AcNumMgr::GetUnit(0), "");
    EXPECT_EQ(AcNumMgr::GetUnit(1), Suffix(0));
    EXPECT_EQ(AcNumMgr::GetUnit(rows - 1), Suffix(rows - 2));
    EXPECT_EQ(AcNumMgr::GetUnit(rows), "");
    EXPECT_EQ(AcNumMgr::GetUnit(rows + 5), "");
    EXPECT_EQ(cap.CountLevel(LogLevel::Error), 0) << "no row outside the table is asked for";
}

TEST_F(AcNum, AnAmountWhoseUnitCountReachesTheRowCountHasNoSuffix) {
    TempContentRoot content;
    content.Write("refdata/units", "short table\nUnitsID\tPart\n0\tK\n1\tM\n");
    LoadUnits();
    ASSERT_EQ(RefUnits::cacheMap().size(), 2u);
    EXPECT_EQ(AcNumMgr::ACNum(1500, false, 3), "1.5K");
    EXPECT_EQ(AcNumMgr::ACNum(2.5e6, false, 3), "2.5");
    EXPECT_EQ(AcNumMgr::ACNum(7e9, false, 3), "7");
}

TEST_F(AcNum, AHoleInTheUnitNumberingLogsTheMissingRow) {
    TempContentRoot content;
    content.Write("refdata/units", "holed table\nUnitsID\tPart\n0\tK\n2\tB\n3\tT\n");
    LoadUnits();
    qs::LogCapture cap;
    EXPECT_EQ(AcNumMgr::ACNum(2.5e6, false, 3), "2.5");
    EXPECT_EQ(cap.Count(LogLevel::Error, "error RefUnits key:1"), 1);
}

// Amounts are rounded on their first fifteen significant digits, which come from to_chars; they must be
// the C library's "%.14e" digits for every finite amount: halves, the extremes, and random bit patterns
// over the whole range.
TEST(AcNumDigits, FifteenDigitsAreThoseOfPrintf) {
    auto same = [](double v) {
        char printed[64], converted[64];
        std::snprintf(printed, sizeof printed, "%.14e", v);
        *std::to_chars(converted, converted + sizeof converted - 1, v, std::chars_format::scientific, 14).ptr = '\0';
        return std::string(printed) == converted ? std::string() : std::string(printed) + " != " + converted;
    };
    const double edges[] = {0.0, 0.15, 1.45, 2.5, 0.5, 1e15, 999999999999999.5, 1e21, 1.000000000000005,
                            1.0000000000000051, 123456789012345.65, std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min()};
    for (double v : edges)
        EXPECT_EQ(same(v), "") << v;
    std::mt19937_64 bits(14);
    int checked = 0;
    while (checked < 100000) {
        const uint64_t b = bits() & ~(uint64_t{1} << 63);
        double v;
        std::memcpy(&v, &b, sizeof v);
        if (!std::isfinite(v)) continue;
        ++checked;
        const std::string diff = same(v);
        ASSERT_EQ(diff, "") << checked;
    }
    // Amounts as play makes them: sums of incomes with a cent's worth of binary noise.
    std::uniform_real_distribution<double> amounts(0, 1e13);
    for (int i = 0; i < 100000; ++i) {
        const double v = std::round(amounts(bits)) / 100;
        ASSERT_EQ(same(v), "") << v;
    }
}
