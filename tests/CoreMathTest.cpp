#include "engine/core/Math.h"

#include <gtest/gtest.h>

using namespace qs;

TEST(Color, ParsesHexAndRejectsMalformedText) {
    auto c = ParseColor("#FF8000");
    ASSERT_TRUE(c.has_value());
    EXPECT_FLOAT_EQ(c->r, 1.0f);
    EXPECT_NEAR(c->g, 128.0f / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(c->b, 0.0f);
    EXPECT_FLOAT_EQ(c->a, 1.0f);
    EXPECT_EQ(ToHex(*c), "#FF8000");
    for (const char* bad : {"", "FF8000", "#FF800", "#GG0000", "#FF80001", "red"}) {
        EXPECT_FALSE(ParseColor(bad).has_value()) << bad;
    }
    auto withAlpha = ParseColor("#00000080");
    ASSERT_TRUE(withAlpha.has_value());
    EXPECT_NEAR(withAlpha->a, 128.0f / 255.0f, 1e-6);
}

TEST(Euler, RoundTripsThroughQuaternions) {
    const Vec3 cases[] = {{0, 0, 0}, {0, 180, 0}, {30, 45, 60}, {10, 270, 5}, {300, 20, 100}};
    for (Vec3 e : cases) {
        Quat q = FromEuler(e);
        Vec3 back = ToEuler(q);
        EXPECT_TRUE(SameRotation(q, FromEuler(back))) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Euler, YawTurnsForwardTowardsRight) {
    Vec3 v = FromEuler({0, 90, 0}) * Vec3::Forward();
    EXPECT_TRUE(NearlyEqual(v, Vec3::Right())) << v.x << "," << v.y << "," << v.z;
    Vec3 w = FromEuler({0, 180, 0}) * Vec3::Right();
    EXPECT_TRUE(NearlyEqual(w, {-1, 0, 0}));
}

TEST(Euler, AppliesRollThenPitchThenYaw) {
    Vec3 e{20, 30, 40};
    Quat composed =
        AngleAxis(e.y, Vec3::Up()) * AngleAxis(e.x, Vec3::Right()) * AngleAxis(e.z, Vec3::Forward());
    EXPECT_TRUE(SameRotation(FromEuler(e), composed));
}

TEST(LookRotation, TurnsForwardOntoTheGivenDirection) {
    Vec3 dir = Normalize(Vec3{1, -1, 2});
    Vec3 got = LookRotation(dir) * Vec3::Forward();
    EXPECT_TRUE(NearlyEqual(got, dir));
}
