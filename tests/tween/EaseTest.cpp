/*
 * Checks the easing functions by their end points, by known values inside the range and by the
 * symmetry between the forms of a family, then checks how their names are parsed. Two of the tests
 * walk the enum by number, so they depend on the order in which its values are declared.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

using namespace qs;

namespace {

// Holds only while InOutBounce is the last enumerator and the values run from 0 without gaps; an
// ease added after it would go untested.
constexpr int EASE_COUNT = int(Ease::InOutBounce) + 1;

TEST(Ease, EveryEaseEndsExactlyAndHasAName) {
    for (int i = 0; i < EASE_COUNT; ++i) {
        auto ease = Ease(i);
        SCOPED_TRACE(EnumNameOrNumber(ease));
        EXPECT_FALSE(EnumName(ease).empty());
        // The ends are compared exactly, with no tolerance, and times outside 0..1 must give the
        // nearer end.
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
    }
}

TEST(Ease, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Worked by hand: InOutQuart at 0.75 is 1 - 8 * 0.25^4 = 0.96875, and InExpo at 0.5 is 2^-5 =
    // 0.03125. The back and elastic eases may leave 0..1 between their ends.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},          {Ease::InSine, 0.5f, 1.0f - 0.70710678f},
        {Ease::OutSine, 0.5f, 0.70710678f},  {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},      {Ease::InOutQuart, 0.75f, 0.96875f},
        {Ease::InQuint, 0.5f, 0.03125f},     {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InExpo, 0.5f, 0.03125f},      {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f}, {Ease::InCirc, 0.5f, 1.0f - 0.8660254f},
        {Ease::OutCirc, 0.5f, 0.8660254f},   {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},   {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},    {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InOutBounce, 0.5f, 0.5f},     {Ease::InOutCirc, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EnumName(c.ease) << " at " << c.t;
    }
}

// Each family's out form is its in form turned about the centre, and its in-out form is symmetric
// about the midpoint; a wrong constant or sign in one branch breaks one of the two.
TEST(Ease, OutMirrorsInAndInOutIsSymmetric) {
    // Steps from one family to the next, so from InSine on the enum must keep the order in, out,
    // in-out.
    for (int in = int(Ease::InSine); in < EASE_COUNT; in += 3) {
        auto inEase = Ease(in);
        auto outEase = Ease(in + 1);
        auto inOutEase = Ease(in + 2);
        SCOPED_TRACE(EnumName(inEase));
        for (float t : {0.1f, 0.27f, 0.5f, 0.64f, 0.9f}) {
            EXPECT_NEAR(Evaluate(outEase, t), 1.0f - Evaluate(inEase, 1.0f - t), 1e-5f) << t;
            EXPECT_NEAR(Evaluate(inOutEase, t), 1.0f - Evaluate(inOutEase, 1.0f - t), 1e-5f) << t;
        }
    }
}

TEST(Ease, ParsesContentNames) {
    EXPECT_EQ(EnumParse<Ease>("OutBack"), Ease::OutBack);
    EXPECT_EQ(EnumParse<Ease>("inoutbounce", IgnoreCase::Yes), Ease::InOutBounce);
    EXPECT_FALSE(EnumParse<Ease>("Bouncy").has_value());
}

} // namespace
