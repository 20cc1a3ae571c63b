/*
 * Checks colour parsing, rotations and the damped spring against known values and properties. The
 * rotation tests fix the axis and order conventions by turning known vectors and by composing
 * single-axis turns. The spring tests mostly go through RunSpring, which feeds position and
 * velocity from one step into the next, and compare the outcome with the exact formula or with the
 * limits it must respect.
 */
#include "engine/core/Math.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace qs;

TEST(Color, ParsesHexAndRejectsMalformedText) {
    auto c = ParseColor("#FF8000");
    ASSERT_TRUE(c.has_value());
    EXPECT_FLOAT_EQ(c->r, 1.0f);
    // Hex 80 is 128, so the channel is 128/255, slightly above one half.
    EXPECT_NEAR(c->g, 128.0f / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(c->b, 0.0f);
    EXPECT_FLOAT_EQ(c->a, 1.0f);
    EXPECT_EQ(ToHex(*c), "#FF8000");
    // These cover empty text, a missing hash, one digit too few, digits that are not hex, seven
    // digits and a colour name.
    for (const char* bad : {"", "FF8000", "#FF800", "#GG0000", "#FF80001", "red"}) {
        EXPECT_FALSE(ParseColor(bad).has_value()) << bad;
    }
    auto withAlpha = ParseColor("#00000080");
    ASSERT_TRUE(withAlpha.has_value());
    EXPECT_NEAR(withAlpha->a, 128.0f / 255.0f, 1e-6);
}

// Rotations are compared, not angles, because several angle triples describe one rotation: a yaw
// of 270 may come back as -90.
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

// In a quaternion product the rightmost factor acts first, so the 40 degree roll is applied before
// the 20 degree pitch and the 30 degree yaw.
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

namespace {

// A spring run from `from` toward `to` for `seconds` in steps of `dt`.
struct SpringRun {
    float position;
    float velocity;
    bool passed = false; // some step went beyond the target
};

SpringRun RunSpring(float from, float to, float velocity, float smoothTime, float dt, float seconds) {
    SpringRun run{from, velocity};
    // Rounded, because a quotient that falls just under a whole number would lose a step if
    // truncated. At 1/144 s, 0.1 s is 14.4 frames and becomes 14 steps.
    const int steps = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < steps; ++i) {
        run.position = SmoothDamp(run.position, to, run.velocity, smoothTime, dt);
        // Tested after every step, since a spring that swings past and returns would look right at
        // the end.
        if ((from < to && run.position > to) || (from > to && run.position < to)) run.passed = true;
    }
    return run;
}

} // namespace

// The exact critically damped spring from rest covers 1 - (1 + wt) e^(-wt) of the way, w = 2 / smoothTime.
TEST(SmoothDamp, FollowsTheCriticallyDampedSpringAtAnyFrameRate) {
    const float smoothTime = 0.2f;
    for (float dt : {1.0f / 30, 1.0f / 60, 1.0f / 144}) {
        for (float seconds : {0.1f, 0.2f, 0.4f, 0.6f}) {
            SCOPED_TRACE(testing::Message() << "dt " << dt << " after " << seconds << " s");
            SpringRun run = RunSpring(0, 10, 0, smoothTime, dt, seconds);
            // The time of the whole steps taken.
            const float t = static_cast<float>(std::lround(seconds / dt)) * dt;
            // The exact curve is taken at the time really stepped, not the one asked for. With
            // smoothTime 0.2, w is 10; after 0.2 s wt is 2 and the share is 1 - 3 e^-2, about
            // 0.594, so the spring from 0 to 10 should stand near 5.94.
            const float wt = 2.0f / smoothTime * t;
            const float share = 1 - (1 + wt) * std::exp(-wt);
            EXPECT_NEAR(run.position, 10 * share, 0.05f);
        }
    }
}

TEST(SmoothDamp, NeverOvershootsTheTarget) {
    struct Case {
        const char* name;
        float from, to, velocity, smoothTime, dt;
    };
    const Case cases[] = {
        {"from rest, rising", -25, -10, 0, 0.2f, 1.0f / 60},
        {"from rest, falling", -10, -100, 0, 0.2f, 1.0f / 60},
        // A spring thrown hard at its target would swing through it.
        {"thrown towards the target", 0, 1, 50, 0.2f, 1.0f / 60},
        {"thrown towards it, falling", 0, -1, -50, 0.2f, 1.0f / 60},
        // Thrown away first: it turns back and still stops on the target.
        {"thrown away from the target", 0, 1, -30, 0.2f, 1.0f / 60},
        {"one long frame after another", 0, 5, 0, 0.2f, 1.0f},
        {"a stiff spring in long frames", 0, 5, 20, 0.01f, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Five seconds is at least 25 smoothing times in each case, so even the throws have time
        // to settle. With one-second frames that is just five steps.
        SpringRun run = RunSpring(c.from, c.to, c.velocity, c.smoothTime, c.dt, 5);
        EXPECT_FALSE(run.passed);
        EXPECT_NEAR(run.position, c.to, 1e-3f) << "reaches the target";
    }
}

TEST(SmoothDamp, ReachesTheTargetAndComesToRest) {
    SpringRun run = RunSpring(-25, -10, 0, 0.2f, 1.0f / 60, 1.0f);
    // After one second wt is 10, so about 11 e^-10 of the 15 units remains, roughly 0.0075, which
    // is inside the tolerance.
    EXPECT_NEAR(run.position, -10, 0.01f) << "within a second, five smoothing times";
    run = RunSpring(-25, -10, 0, 0.2f, 1.0f / 60, 10.0f);
    EXPECT_NEAR(run.position, -10, 1e-5f);
    EXPECT_NEAR(run.velocity, 0, 1e-4f);
}

// Compared exactly: a zero step must not disturb the velocity passed by reference, and a division
// by dt would show up here as not-a-number.
TEST(SmoothDamp, AStepOfNoTimeChangesNothing) {
    float velocity = 3;
    EXPECT_EQ(SmoothDamp(1, 5, velocity, 0.2f, 0), 1);
    EXPECT_EQ(velocity, 3);
    Vec3 v3{1, 2, 3};
    EXPECT_EQ(SmoothDamp(Vec3{1, 1, 1}, Vec3{4, 4, 4}, v3, 0.2f, 0), (Vec3{1, 1, 1}));
    EXPECT_EQ(v3, (Vec3{1, 2, 3}));
}

TEST(SmoothDamp, MovesEachAxisOnItsOwnSpring) {
    const Vec3 target{-10, 34.47f, -20};
    Vec3 position{-40, 34.47f, -60};
    Vec3 velocity{};
    float x = position.x, vx = 0, z = position.z, vz = 0;
    for (int i = 0; i < 120; ++i) {
        position = SmoothDamp(position, target, velocity, 0.2f, 1.0f / 60);
        x = SmoothDamp(x, target.x, vx, 0.2f, 1.0f / 60);
        z = SmoothDamp(z, target.z, vz, 0.2f, 1.0f / 60);
        // Exact equality requires the vector form to do the same arithmetic per axis as the scalar
        // one; a limit based on the vector's length would tie x and z together and fail.
        ASSERT_EQ(position.x, x);
        ASSERT_EQ(position.z, z);
        ASSERT_EQ(position.y, target.y) << "an axis already on its target stays there";
        ASSERT_LE(position.x, target.x);
        ASSERT_LE(position.z, target.z);
    }
    EXPECT_TRUE(NearlyEqual(position, target, 1e-3f));
}
