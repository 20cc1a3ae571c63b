// Path search: the shortest way round obstacles, smoothed to the turns a straight line cannot skip,
// and the two ways a search can fail.

#include "nav/NavTestKit.h"

#include <algorithm>
#include <cmath>

namespace qs::nav_test {
namespace {

using nlohmann::json;

constexpr float RADIUS = 0.15f;

float DistanceToBox(Vec2 p, Vec2 lo, Vec2 hi) {
    float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
    float dz = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
    return std::sqrt(dx * dx + dz * dz);
}

struct Query {
    NavPathResult result;
    std::vector<Vec2> corners;
};

Query Find(NavPathfinder& finder, const NavGround& g, Vec2 from, Vec2 to) {
    Vec2 a, b;
    int ca = -1, cb = -1;
    EXPECT_TRUE(g.Snap(from, a, ca));
    EXPECT_TRUE(g.Snap(to, b, cb));
    Query q;
    q.result = finder.FindPath(g, a, ca, b, cb, q.corners);
    return q;
}

// A wall across the middle of a 20 x 20 ground, from z = 4 to z = 18: the way below is shorter.
class NavPathAroundWall : public ::testing::Test {
protected:
    const Vec2 wallLo{9, 4}, wallHi{11, 18};
    std::shared_ptr<NavGround> ground = Bake(OpenGround(20, {Box(9, 4, 11, 18)}));
    NavPathfinder finder;
    const Vec2 start{2, 10}, goal{18, 10};

    // The true shortest way: round the two lower corners of the wall grown by the radius.
    float Shortest() const {
        Vec2 c1{wallLo.x - RADIUS, wallLo.y - RADIUS}, c2{wallHi.x + RADIUS, wallLo.y - RADIUS};
        return Distance(start, c1) + Distance(c1, c2) + Distance(c2, goal);
    }
};

TEST_F(NavPathAroundWall, TakesTheShortWayRoundAndNeverCrossesABlockedCell) {
    Query q = Find(finder, *ground, start, goal);
    ASSERT_EQ(q.result, NavPathResult::Found);
    ASSERT_FALSE(q.corners.empty());
    EXPECT_EQ(q.corners.back(), goal);

    float length = WalkLength(start, q.corners);
    EXPECT_GE(length, Shortest() - 1e-3f) << "no way round can be shorter than the true shortest";
    // Cells are walkable only when nothing grown touches them, so each of the two turns may stand off its
    // ideal corner by up to a cell's diagonal.
    EXPECT_LE(length, Shortest() + 2 * 1.4143f * ground->cellSize()) << "near the true shortest";
    for (size_t k = 0; k + 1 < q.corners.size(); ++k)
        EXPECT_LT(q.corners[k].y, 4.0f) << "every turn is on the short side, below the wall";

    Vec2 from = start;
    for (Vec2 c : q.corners) {
        int steps = static_cast<int>(Distance(from, c) / 0.02f) + 1;
        for (int k = 0; k <= steps; ++k) {
            Vec2 p = Lerp(from, c, static_cast<float>(k) / steps);
            ASSERT_TRUE(ground->IsWalkable(p)) << p.x << ", " << p.y;
            ASSERT_GE(DistanceToBox(p, wallLo, wallHi), RADIUS - 1e-4f) << p.x << ", " << p.y;
        }
        from = c;
    }
}

TEST_F(NavPathAroundWall, SmoothingKeepsOnlyTheTurnsAStraightLineCannotSkip) {
    Query q = Find(finder, *ground, start, goal);
    ASSERT_EQ(q.result, NavPathResult::Found);
    // Round two corners of the wall, then the goal; a cell walk would turn at every other cell.
    EXPECT_LE(q.corners.size(), 4u);
    EXPECT_GE(q.corners.size(), 3u);
    Vec2 from = start;
    for (Vec2 c : q.corners) {
        EXPECT_TRUE(ground->LineClear(from, c));
        from = c;
    }
    // Every turn is needed: skipping any one of them would cross the wall.
    from = start;
    for (size_t k = 0; k + 1 < q.corners.size(); ++k) {
        EXPECT_FALSE(ground->LineClear(from, q.corners[k + 1])) << "turn " << k << " could be skipped";
        from = q.corners[k];
    }
}

TEST_F(NavPathAroundWall, AStraightLineWhereTheWayIsClearNeedsNoSearch) {
    Query q = Find(finder, *ground, {2, 2}, {18, 1});
    ASSERT_EQ(q.result, NavPathResult::Found);
    EXPECT_EQ(q.corners, (std::vector<Vec2>{{18, 1}}));
    EXPECT_EQ(finder.lastExpansions(), 0);
}

TEST_F(NavPathAroundWall, ReusedBuffersGiveTheAnswerOfAFreshSearch) {
    Query first = Find(finder, *ground, start, goal);
    Query other = Find(finder, *ground, {18, 19}, {2, 1});
    NavPathfinder fresh;
    Query alone = Find(fresh, *ground, {18, 19}, {2, 1});
    ASSERT_EQ(first.result, NavPathResult::Found);
    ASSERT_EQ(other.result, NavPathResult::Found);
    EXPECT_EQ(other.corners, alone.corners);
}

TEST_F(NavPathAroundWall, AQueryAskedAgainGetsTheSearchsAnswerUntilTheGroundIsBakedAgain) {
    Query first = Find(finder, *ground, start, goal);
    const int searched = finder.lastExpansions();
    ASSERT_EQ(first.result, NavPathResult::Found);
    ASSERT_GT(searched, 0);
    // Other queries in between, more than are kept: the first is searched again, with the same answer.
    for (int rounds : {1, 40}) {
        for (int i = 0; i < rounds; ++i)
            Find(finder, *ground, {18, 1 + 0.4f * static_cast<float>(i)}, {2, 19});
        Query again = Find(finder, *ground, start, goal);
        EXPECT_EQ(again.corners, first.corners) << rounds;
        EXPECT_EQ(finder.lastExpansions(), searched) << rounds;
    }
    // The same ground object baked with the wall elsewhere: the same query finds the new way.
    *ground = *Bake(OpenGround(20, {Box(9, 2, 11, 20)}));
    Query moved = Find(finder, *ground, start, goal);
    NavPathfinder fresh;
    Query alone = Find(fresh, *ground, start, goal);
    ASSERT_EQ(moved.result, NavPathResult::Found);
    EXPECT_EQ(moved.corners, alone.corners);
    EXPECT_NE(moved.corners, first.corners);
}

TEST(NavPathFailure, APartOfTheGroundOutOfReachIsToldWithoutASearch) {
    auto g = Bake({{"areas", {{{"min", {0, 0}}, {"max", {5, 5}}}, {{"min", {8, 0}}, {"max", {13, 5}}}}}});
    NavPathfinder finder;
    Query q = Find(finder, *g, {1, 1}, {10, 1});
    EXPECT_EQ(q.result, NavPathResult::Unreachable);
    EXPECT_TRUE(q.corners.empty());
    EXPECT_EQ(finder.lastExpansions(), 0);
}

TEST(NavPathFailure, ASearchStopsAtTheGroundsLimit) {
    json j = OpenGround(20, {Box(9, 0, 11, 18)});
    j["maxSearch"] = 10;
    auto g = Bake(j);
    NavPathfinder finder;
    Query q = Find(finder, *g, {2, 2}, {18, 2});
    EXPECT_EQ(q.result, NavPathResult::GaveUp);
    EXPECT_TRUE(q.corners.empty());
    EXPECT_EQ(finder.lastExpansions(), 10) << "it takes exactly its limit of cells";
}

} // namespace
} // namespace qs::nav_test
