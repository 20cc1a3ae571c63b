/*
 * Checks that the generator is repeatable, even and correct at the edges of its ranges. Its state
 * is shared by all callers, so each test seeds it first and does not depend on which tests ran
 * before. The statistical limits are wide enough for a fair generator, and the fixed seeds make
 * each outcome repeatable.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <vector>

using namespace qs;

namespace {

// A mix of every kind of draw, as the game makes them.
std::vector<float> Draws(uint64_t seed) {
    // Seeding on each call restarts the sequence, so two calls with one seed can be compared draw
    // by draw.
    Random::Seed(seed);
    std::vector<float> out;
    for (int i = 0; i < 200; ++i) {
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        out.push_back(Random::Range(-2.0f, 3.0f));
        out.push_back(Random::Value());
    }
    return out;
}

} // namespace

TEST(Random, ASeedRepeatsExactlyAndSeedsDiffer) {
    EXPECT_EQ(Draws(7), Draws(7));
    EXPECT_NE(Draws(7), Draws(8));
    // A zero seed must not leave the generator stuck on one number.
    const std::vector<float> zero = Draws(0);
    EXPECT_GT(std::count_if(zero.begin(), zero.end(), [&](float v) { return v != zero.front(); }), 100);
}

TEST(Random, IntegersFallInTheirRangeEquallyOften) {
    struct Case {
        int min;
        int max;
    };
    const Case cases[] = {{0, 1}, {0, 2}, {0, 6}, {-3, 4}, {10, 17}, {0, 361}};
    Random::Seed(11);
    for (const Case& c : cases) {
        const int span = c.max - c.min;
        // A value's count has variance 2000 * (1 - 1/span), so its deviation is at most about 44.7
        // and the margin of 225 is just over five of them. For a span of 1 the count is exactly
        // 2000.
        const int perValue = 2000;
        std::vector<int> counts(static_cast<size_t>(span), 0);
        for (int i = 0; i < span * perValue; ++i) {
            const int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++counts[static_cast<size_t>(v - c.min)];
        }
        // At least five standard deviations of a fair count.
        for (int n : counts)
            EXPECT_NEAR(n, perValue, 225) << c.min << ".." << c.max;
    }
}

TEST(Random, RangeEdges) {
    Random::Seed(3);
    // An empty or reversed range yields its lower argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
    EXPECT_EQ(Random::Range(4.0f, 1.0f), 4.0f);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // This span is 2^32 - 1, too large for int, so the subtraction inside must be done in a
        // wider or unsigned type.
        const int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative = negative || v < 0;
        positive = positive || v > 0;
    }
    // The whole span, not a wrapped part of it.
    EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatsCoverTheirRange) {
    Random::Seed(5);
    float lowest = 1, highest = 0;
    double sum = 0;
    const int n = 100000;
    for (int i = 0; i < n; ++i) {
        const float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        // Unlike the integer form, the float draws may reach their upper bound.
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        sum += v;
        const float r = Random::Range(-2.0f, 3.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 3.0f);
    }
    EXPECT_LT(lowest, 1e-3f);
    EXPECT_GT(highest, 1 - 1e-3f);
    // The mean of 100000 even draws deviates by about 0.0009, so 0.01 leaves ample room.
    EXPECT_NEAR(sum / n, 0.5, 0.01);
}
