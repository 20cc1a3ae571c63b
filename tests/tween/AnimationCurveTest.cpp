#include "engine/tween/AnimationCurve.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace qs;

namespace {

AnimationCurve Loaded(const char* text) {
    AnimationCurve curve;
    std::string error;
    EXPECT_TRUE(curve.Load(nlohmann::json::parse(text), error)) << text << ": " << error;
    return curve;
}

TEST(AnimationCurve, EvaluatesContentCurves) {
    struct Case {
        const char* json;
        float t;
        float expected;
    };
    const Case cases[] = {
        // Two smooth keys make a straight line.
        {R"({"keys": [[0, 0], [1, 1]]})", 0.25f, 0.25f},
        // Flat tangents at both ends make the smoothstep 3t^2 - 2t^3.
        {R"({"keys": [[0, 0, 0, 0], [1, 1, 0, 0]]})", 0.25f, 0.15625f},
        {R"({"keys": [[0, 0, 0, 0], [1, 1, 0, 0]]})", 0.5f, 0.5f},
        // The curve meets its keys.
        {R"({"keys": [[0, 0], [0.4, 1.1], [1, 1]]})", 0.4f, 1.1f},
        // Outside its keys it holds the end values.
        {R"({"keys": [[0.2, 0.5], [0.8, 2]]})", 0.0f, 0.5f},
        {R"({"keys": [[0.2, 0.5], [0.8, 2]]})", 1.0f, 2.0f},
        {R"({"keys": [[0.5, 3]]})", 0.9f, 3.0f},
        // Given tangents are slopes per unit of time: a segment of length 0.5 with slope 2 at both ends
        // is the straight line from 0 to 1.
        {R"({"keys": [[0, 0, 2, 2], [0.5, 1, 2, 2]]})", 0.125f, 0.25f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Loaded(c.json).Evaluate(c.t), c.expected, 1e-5f) << c.json << " at " << c.t;
}

// A smooth inner key's slope is the slope between its neighbours, the same on both of its sides.
TEST(AnimationCurve, SmoothKeysHaveNoCorners) {
    AnimationCurve curve = Loaded(R"({"keys": [[0, 0], [0.3, 0.9], [0.6, 0.4], [1, 1]]})");
    struct Case {
        float t;
        float slope;
    };
    const float h = 2e-4f;
    for (Case c : {Case{0.3f, 0.4f / 0.6f}, Case{0.6f, 0.1f / 0.7f}}) {
        float before = (curve.Evaluate(c.t) - curve.Evaluate(c.t - h)) / h;
        float after = (curve.Evaluate(c.t + h) - curve.Evaluate(c.t)) / h;
        EXPECT_NEAR(before, c.slope, 0.01f) << c.t;
        EXPECT_NEAR(after, c.slope, 0.01f) << c.t;
    }
}

TEST(AnimationCurve, RejectsMalformedContentAndKeepsItsKeys) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"([[0, 0], [1, 1]])", "a curve must be an object with a \"keys\" array"},
        {R"({"points": [[0, 0]]})", "a curve must be an object with a \"keys\" array"},
        {R"({"keys": {"0": 1}})", "a curve must be an object with a \"keys\" array"},
        {R"({"keys": []})", "a curve needs at least one key"},
        {R"({"keys": [[0, 0], [1]]})",
         "curve key 1 must be [time, value] or [time, value, inTangent, outTangent]"},
        {R"({"keys": [[0, 0, 1]]})",
         "curve key 0 must be [time, value] or [time, value, inTangent, outTangent]"},
        {R"({"keys": [[0, "a"]]})",
         "curve key 0 must be [time, value] or [time, value, inTangent, outTangent]"},
        {R"({"keys": [[0, 0], [1.5, 1]]})", "curve key 1 has a time outside 0..1"},
        {R"({"keys": [[-0.1, 0]]})", "curve key 0 has a time outside 0..1"},
        {R"({"keys": [[0, 0], [0.5, 1], [0.5, 2]]})", "curve key 2 is not after the key before it"},
    };
    for (const Case& c : cases) {
        AnimationCurve curve{{0, 0}, {1, 2}};
        std::string error;
        EXPECT_FALSE(curve.Load(nlohmann::json::parse(c.json), error)) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
        EXPECT_EQ(curve.Keys().size(), 2u) << c.json;
        EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.0f) << c.json;
    }
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndResmoothsNeighbours) {
    AnimationCurve curve{{1, 1}, {0, 0}};
    EXPECT_FLOAT_EQ(curve.Keys()[0].time, 0.0f);
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, 1e-6f);
    curve.AddKey({0.5f, 1.0f});
    ASSERT_EQ(curve.Keys().size(), 3u);
    EXPECT_FLOAT_EQ(curve.Keys()[1].time, 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.0f);
    // The end keys now take the slopes of their new segments.
    EXPECT_FLOAT_EQ(curve.Keys()[0].outTangent, 2.0f);
    EXPECT_FLOAT_EQ(curve.Keys()[2].inTangent, 0.0f);
}

} // namespace
