#include "engine/anim/Curve.h"

#include <gtest/gtest.h>
#include <vector>

using namespace qs;

namespace {

Curve Make(Interpolation interpolation, std::vector<CurveKey> keys,
           CurveProperty property = CurveProperty::Position) {
    Curve c;
    c.property = property;
    c.interpolation = interpolation;
    c.keys = std::move(keys);
    return c;
}

CurveKey Key(float t, float x) {
    return {t, {x, -x, 2 * x}};
}

} // namespace

TEST(AnimCurve, SamplesBetweenAndOutsideKeys) {
    struct Case {
        const char* what;
        Interpolation interpolation;
        std::vector<CurveKey> keys;
        float time;
        float x;
    };
    const Case cases[] = {
        {"linear half way", Interpolation::Linear, {Key(0, 0), Key(2, 4)}, 0.5f, 1.0f},
        {"linear second piece", Interpolation::Linear, {Key(0, 0), Key(1, 4), Key(3, 0)}, 2.0f, 2.0f},
        {"before the first key", Interpolation::Linear, {Key(1, 3), Key(2, 5)}, 0.0f, 3.0f},
        {"after the last key", Interpolation::Smooth, {Key(1, 3), Key(2, 5)}, 9.0f, 5.0f},
        {"a single key", Interpolation::Smooth, {Key(0.5f, 7)}, 0.2f, 7.0f},
        // Flat ends make two keys a smoothstep: 3s^2 - 2s^3.
        {"smooth quarter way", Interpolation::Smooth, {Key(0, 0), Key(1, 1)}, 0.25f, 0.15625f},
        {"smooth half way", Interpolation::Smooth, {Key(0, 0), Key(1, 1)}, 0.5f, 0.5f},
        {"smooth on a key", Interpolation::Smooth, {Key(0, 0), Key(1, 2), Key(2, 3)}, 1.0f, 2.0f},
        {"step holds", Interpolation::Step, {Key(0, 0), Key(1, 5)}, 0.99f, 0.0f},
        {"step at a key", Interpolation::Step, {Key(0, 0), Key(1, 5)}, 1.0f, 5.0f},
    };
    for (const Case& c : cases) {
        Vec3 v = Make(c.interpolation, c.keys).Sample(c.time);
        EXPECT_NEAR(v.x, c.x, 1e-5f) << c.what;
        // Each axis follows its own keys.
        EXPECT_NEAR(v.y, -c.x, 1e-5f) << c.what;
        EXPECT_NEAR(v.z, 2 * c.x, 1e-5f) << c.what;
    }
}

TEST(AnimCurve, SmoothPassesKeysWithoutAKinkAndStaysInRange) {
    Curve rising = Make(Interpolation::Smooth, {Key(0, 0), Key(1, 1), Key(3, 2)});
    const float h = 1e-3f;
    float left = (rising.Sample(1).x - rising.Sample(1 - h).x) / h;
    float right = (rising.Sample(1 + h).x - rising.Sample(1).x) / h;
    EXPECT_GT(left, 0.1f);
    EXPECT_NEAR(left, right, 0.02f);
    for (float t = 0; t <= 3; t += 0.05f) {
        float x = rising.Sample(t).x;
        EXPECT_GE(x, 0.0f) << t;
        EXPECT_LE(x, 2.0f) << t;
    }

    // Uneven spacing next to a steep piece is where a plain cubic swings past its keys.
    Curve uneven = Make(Interpolation::Smooth, {Key(0, 0), Key(0.1f, 1), Key(2, 1.1f)});
    for (float t = 0.1f; t <= 2; t += 0.01f)
        EXPECT_LE(uneven.Sample(t).x, 1.1f + 1e-5f) << t;
}

TEST(AnimCurve, SmoothIsFlatAtAPeak) {
    Curve peak = Make(Interpolation::Smooth, {Key(0, 0), Key(1, 1), Key(2, 0)});
    for (float t = 0; t <= 2; t += 0.01f)
        EXPECT_LE(peak.Sample(t).x, 1.0f + 1e-6f) << t;
    EXPECT_FLOAT_EQ(peak.Sample(1).x, 1.0f);
}

TEST(AnimCurve, ActivationStepsAtItsKeys) {
    Curve active = Make(Interpolation::Step, {{0.5f, {0, 0, 0}}, {1.0f, {1, 0, 0}}, {1.5f, {0, 0, 0}}},
                        CurveProperty::Active);
    struct Case {
        float time;
        bool active;
    };
    const Case cases[] = {{0.0f, false}, {0.99f, false}, {1.0f, true},
                          {1.49f, true}, {1.5f, false},  {3.0f, false}};
    for (const Case& c : cases)
        EXPECT_EQ(active.SampleActive(c.time), c.active) << c.time;
    // Activation keys never blend, whatever the interpolation says.
    active.interpolation = Interpolation::Linear;
    EXPECT_FALSE(active.SampleActive(0.9f));
}

// Prepared slopes must give exactly what working them out at every sample gives, at any time and in
// any order of sampling, and a curve whose keys changed after Prepare must not use the old slopes.
TEST(AnimCurve, PreparedSlopesSampleAsWorkedOutOnes) {
    struct Case {
        const char* what;
        std::vector<CurveKey> keys;
    };
    const Case cases[] = {
        {"rising", {Key(0, 0), Key(1, 1), Key(3, 2)}},
        {"peak and valley", {Key(0, 0), Key(0.5f, 3), Key(1, -2), Key(2, 1), Key(2.2f, 1)}},
        {"uneven and steep", {Key(0, 0), Key(0.1f, 1), Key(2, 1.1f), Key(2.05f, 9)}},
        {"axes apart", {{0, {0, 5, 1}}, {1, {2, 4, 1}}, {2, {3, 6, 1}}, {4, {3, 0, 2}}}},
        {"two keys", {Key(0, 1), Key(1, 4)}},
        {"one key", {Key(0.5f, 7)}},
    };
    for (const Case& c : cases) {
        const Curve direct = Make(Interpolation::Smooth, c.keys);
        Curve prepared = direct;
        prepared.Prepare();
        ASSERT_EQ(prepared.slopes.size(), c.keys.size()) << c.what;
        const float end = c.keys.back().time + 0.5f;
        // Forwards, then backwards over the same times.
        for (float t = -0.25f; t <= end; t += 0.01f)
            EXPECT_EQ(prepared.Sample(t), direct.Sample(t)) << c.what << " at " << t;
        for (float t = end; t >= -0.25f; t -= 0.013f)
            EXPECT_EQ(prepared.Sample(t), direct.Sample(t)) << c.what << " at " << t;
    }

    Curve changed = Make(Interpolation::Smooth, {Key(0, 0), Key(1, 2), Key(2, 3)});
    changed.Prepare();
    changed.keys.push_back(Key(3, 0));
    const Curve fresh = Make(Interpolation::Smooth, changed.keys);
    for (float t = 0; t <= 3; t += 0.05f)
        EXPECT_EQ(changed.Sample(t), fresh.Sample(t)) << "a key added after Prepare, at " << t;
    changed.keys[1].value = {5, -5, 10};
    changed.Prepare();
    const Curve moved = Make(Interpolation::Smooth, changed.keys);
    for (float t = 0; t <= 3; t += 0.05f)
        EXPECT_EQ(changed.Sample(t), moved.Sample(t)) << "a key moved and prepared again, at " << t;
}

// A curve starts its search at the segment of its last sample. Whatever order the times come in, and
// after its keys change, each sample must be that of the piece of the curve around it.
TEST(AnimCurve, SamplesInAnyOrderAreThoseOfTheirOwnPiece) {
    Curve c = Make(Interpolation::Smooth,
                   {Key(0, 0), Key(0.25f, 2), Key(0.5f, 1), Key(1.35f, 3), Key(2, 3), Key(2.4f, -1)});
    c.Prepare();
    // The piece between the two keys around `t`, found here by a walk over the keys, as a curve of its own.
    const auto fresh = [&c](float t) {
        size_t i = 0;
        while (i + 2 < c.keys.size() && c.keys[i + 1].time <= t)
            ++i;
        Curve piece = Make(c.interpolation, {c.keys[i], c.keys[i + 1]});
        piece.slopes = {c.slopes[i], c.slopes[i + 1]};
        if (t <= c.keys.front().time) return c.keys.front().value;
        return piece.Sample(t);
    };
    std::vector<float> times;
    // Frame by frame forwards, starting again from the start (a loop), jumping both ways, and
    // backwards; exactly on keys too.
    for (float t = 0; t <= 2.5f; t += 1.0f / 60)
        times.push_back(t);
    for (float t : {0.0f, 0.25f, 0.5f, 2.39f, 0.1f, 1.35f, 1.34f, 2.0f, 0.3f, 2.4f, 0.26f})
        times.push_back(t);
    for (float t = 2.5f; t >= -0.1f; t -= 0.07f)
        times.push_back(t);
    for (float t : times)
        EXPECT_EQ(c.Sample(t), fresh(t)) << "at " << t;
    c.Sample(2.2f);
    c.keys.resize(2);
    c.Prepare();
    for (float t : {2.2f, 0.2f, 0.1f, 0.3f})
        EXPECT_EQ(c.Sample(t), fresh(t)) << "after keys were taken away, at " << t;
}
