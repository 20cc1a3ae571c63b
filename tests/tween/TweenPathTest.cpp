#include "engine/scene/GameObject.h"
#include "engine/tween/CatmullRomPath.h"
#include "tween/TweenFixture.h"

#include <algorithm>
#include <vector>

namespace qs::test {
namespace {

TEST(CatmullRomPath, PolylineMeetsEveryPointInOrder) {
    const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {3, 2, 1}};
    for (int perSegment : {1, 4, 10}) {
        CatmullRomPath path;
        path.Build(points, perSegment);
        auto samples = path.Samples();
        ASSERT_EQ(samples.size(), size_t(3 * perSegment + 1)) << perSegment;
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(samples[i * perSegment], points[i]) << perSegment << " point " << i;
        EXPECT_EQ(path.PointAt(0.0f), points[0]);
        EXPECT_EQ(path.PointAt(1.0f), points[3]);
        EXPECT_EQ(path.PointAt(1.5f), points[3]);
    }
}

TEST(CatmullRomPath, RepeatedPointsCountOnce) {
    const Vec3 points[] = {{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 0, 0}};
    CatmullRomPath path;
    path.Build(points, 5);
    EXPECT_EQ(path.Samples().size(), 6u);
    EXPECT_NEAR(path.Length(), 2.0f, 1e-5f);
    EXPECT_TRUE(NearlyEqual(path.PointAt(0.25f), {0.5f, 0, 0}));
}

TEST(CatmullRomPath, SegmentsCurveThroughTheirEnds) {
    // The tangent at a point is half the chord between its neighbours, so the curve bulges out of the
    // straight line between two points when the neighbours lie off it.
    Vec3 mid = CatmullRomPath::Segment({0, -1, 0}, {0, 0, 0}, {1, 0, 0}, {1, -1, 0}, 0.5f);
    EXPECT_TRUE(NearlyEqual(mid, {0.5f, 0.125f, 0})) << mid.x << "," << mid.y;
}

// Equal steps of the share of length are equal steps along the polyline, however unevenly the points
// are spaced (a long segment, then a short one).
TEST(CatmullRomPath, EqualSharesAreEqualDistances) {
    const Vec3 points[] = {{0, 0, 0}, {6, 0, 0}, {6.5f, 1, 0}, {7, 1, 0}};
    CatmullRomPath path;
    path.Build(points, 16);
    const int steps = 200;
    const float expected = path.Length() / steps;
    float shortest = 1e9f, longest = 0;
    for (int i = 1; i <= steps; ++i) {
        float d = Distance(path.PointAt(float(i - 1) / steps), path.PointAt(float(i) / steps));
        shortest = std::min(shortest, d);
        longest = std::max(longest, d);
    }
    EXPECT_GT(shortest, expected * 0.97f);
    EXPECT_LT(longest, expected * 1.001f);
}

TEST_F(TweenTest, PathTweenPassesThroughItsPointsAndEndsOnTheLast) {
    GameObject* go = GameObject::Create("container");
    go->transform().SetPosition({0, 0, -1});
    go->transform().SetEulerAngles({0, 30, 0});
    const Quat rotation = go->transform().rotation();
    const std::vector<Vec3> points = {{1, 0, 0}, {1, 1, 0}, {2, 1, 1}, {3, 0, 1}};
    int completions = 0;
    Tween t = TweenPath(go, points, 1.0f).SetEase(Ease::InOutSine).OnComplete([&] { ++completions; });
    std::vector<float> nearest(points.size(), 1e9f);
    const float dt = 1.0f / 1000.0f;
    int frames = 0;
    while (t.IsActive() && frames < 2000) {
        Frame(dt);
        ++frames;
        Vec3 at = go->transform().position();
        for (size_t i = 0; i < points.size(); ++i)
            nearest[i] = std::min(nearest[i], Distance(at, points[i]));
    }
    EXPECT_EQ(frames, 1000);
    // The path is about 5 long; a thousandth of the time moves the object at most about 0.008.
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_LT(nearest[i], 0.01f) << "point " << i;
    EXPECT_EQ(go->transform().position(), points.back());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(SameRotation(go->transform().rotation(), rotation));
}

TEST_F(TweenTest, PathTweenStartsWhereTheObjectIsWhenItBegins) {
    GameObject* go = GameObject::Create("container");
    const Vec3 points[] = {{4, 0, 0}};
    TweenPath(go, points, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(15);
    go->transform().SetPosition({0, 0, 2});
    Frames(15 + 30);
    EXPECT_TRUE(NearlyEqual(go->transform().position(), {2, 0, 1})) << go->transform().position().x;
}

} // namespace
} // namespace qs::test
