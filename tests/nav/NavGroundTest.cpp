// Ground data: what content may say, how cells are baked from areas and obstacles, and the straight-line
// test that path smoothing relies on.

#include "content/TempContentRoot.h"
#include "nav/NavTestKit.h"

#include <random>

namespace qs::nav_test {
namespace {

using nlohmann::json;

// Bakes small grounds whose open and blocked cells can be worked out by hand, then asks them about
// points, regions, snapped points and lines. Faulty data goes straight to ParseNavGround, which
// gives its reason in a string, while content files go through LoadNavGround, which returns a
// status and logs the reason. Region numbers are checked against a plain flood fill written here,
// so the two must agree by separate routes. Points are Vec2 in ground coordinates, with z held in
// y.
struct MalformedCase {
    const char* name;
    json data;
    const char* error;
};

// Used for obstacles as well as areas, since both take the same corners. It checks nothing, so a
// case can pass a point that is too short or corners the wrong way round.
json Area(json min, json max) {
    return {{"min", std::move(min)}, {"max", std::move(max)}};
}

TEST(NavGroundParse, RejectsMalformedDataWithAClearReason) {
    // json::array makes sure that the single rectangle becomes an element of a list; a plain
    // one-element brace list can be taken for the element itself.
    const json area = json::array({Area({0, 0}, {10, 10})});
    // Each entry has a single fault, so only one reason can be right. In the mixed obstacle,
    // "centre" and "radius" already make it a circle, which leaves "min" unknown. For the cell
    // limit, 1000 / 0.05 is 20000 cells a side, or 400000000 in all.
    const MalformedCase cases[] = {
        {"not an object", json::array(), "the ground must be a JSON object"},
        {"no areas", json::object(), "\"areas\" must be a non-empty array of rectangles"},
        {"empty areas", {{"areas", json::array()}}, "\"areas\" must be a non-empty array of rectangles"},
        {"zero cell size",
         {{"cellSize", 0}, {"areas", area}},
         "\"cellSize\" must be a number from 0.05 to 100"},
        {"cell size text",
         {{"cellSize", "big"}, {"areas", area}},
         "\"cellSize\" must be a number from 0.05 to 100"},
        {"negative radius",
         {{"agentRadius", -1}, {"areas", area}},
         "\"agentRadius\" must be a number from 0 to 100"},
        {"no search",
         {{"maxSearch", 0}, {"areas", area}},
         "\"maxSearch\" must be an integer from 1 to 4194304"},
        {"unknown field", {{"cells", 1}, {"areas", area}}, "unknown field \"cells\""},
        {"short point",
         {{"areas", {Area({0}, {1, 1})}}},
         "areas[0]: \"min\" must be an array of two numbers [x, z]"},
        {"inverted area",
         {{"areas", {Area({0, 0}, {10, 10}), Area({5, 0}, {1, 1})}}},
         "areas[1]: \"min\" must be below \"max\" in x and in z"},
        {"area field",
         {{"areas", {{{"min", {0, 0}}, {"max", {1, 1}}, {"y", 0}}}}},
         "areas[0]: unknown field \"y\""},
        {"zero radius",
         {{"areas", area}, {"obstacles", {{{"centre", {1, 1}}, {"radius", 0}}}}},
         "obstacles[0]: \"radius\" must be a number above 0"},
        {"shapeless obstacle",
         {{"areas", area}, {"obstacles", {json::object()}}},
         "obstacles[0]: an obstacle needs \"min\" and \"max\", or \"centre\" and \"radius\""},
        {"mixed obstacle",
         {{"areas", area}, {"obstacles", {{{"centre", {1, 1}}, {"radius", 1}, {"min", {0, 0}}}}}},
         "obstacles[0]: unknown field \"min\""},
        {"too many cells",
         {{"cellSize", 0.05}, {"areas", {Area({0, 0}, {1000, 1000})}}},
         "the grid would have 400000000 cells, more than 4194304; use larger cells"},
        {"all covered",
         {{"areas", area}, {"obstacles", {Area({-1, -1}, {11, 11})}}},
         "no cell is walkable: the areas are too small for the agent radius, or all covered"},
    };
    for (const auto& c : cases) {
        // A new ground and an empty error for each case, so nothing left from the one before can
        // satisfy the checks.
        NavGround g;
        std::string error;
        EXPECT_FALSE(ParseNavGround(c.data, g, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST(NavGroundBake, ObstaclesAndEdgesAreGrownByTheAgentRadius) {
    // Cells of 0.5 and a radius of 0.15: a cell is blocked when the box grown to (3.85, 3.85)-(6.15, 6.15)
    // touches it, and open near an edge only when its centre stays 0.15 inside.
    auto g = Bake(OpenGround(10, {Box(4, 4, 6, 6)}));
    struct Case {
        Vec2 p;
        bool walkable;
    };
    // The answer belongs to the whole cell: 3.9 lies in the cell from 3.5 to 4, which the grown
    // box enters at 3.85, so it is blocked, while 3.4 lies in the cell from 3 to 3.5 and is open.
    // At the edge, 0.1 is open because its cell's centre, 0.25, is more than 0.15 inside.
    const Case cases[] = {
        {{5, 5}, false},   {{4.1f, 5}, false}, {{3.9f, 5}, false},   {{3.4f, 5}, true},   {{6.6f, 5}, true},
        {{5, 3.4f}, true}, {{0.1f, 5}, true},  {{9.9f, 9.9f}, true}, {{-0.1f, 5}, false}, {{5, 10.1f}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(g->IsWalkable(c.p), c.walkable) << c.p.x << ", " << c.p.y;

    // With a radius of 0.3 the edge cell's centre at 0.25 is too near the edge, and the next one,
    // at 0.75, is not.
    auto wide = Bake(OpenGround(10, json::array(), 0.5f, 0.3f));
    EXPECT_FALSE(wide->IsWalkable({0.1f, 5})) << "the edge cell's centre lies within the radius";
    EXPECT_TRUE(wide->IsWalkable({0.6f, 5}));
}

// The circle grows to 1.15. The cell of (6.1, 5) comes within 1 of the centre and is blocked; the
// cell of (6.1, 6.1) has its nearest corner at (6, 6), about 1.41 away, and the cell of (6.6, 5)
// starts 1.5 away.
TEST(NavGroundBake, CirclesBlockTheCellsTheyReach) {
    auto g = Bake(OpenGround(10, {{{"centre", {5, 5}}, {"radius", 1}}}));
    EXPECT_FALSE(g->IsWalkable({5, 5}));
    EXPECT_FALSE(g->IsWalkable({6.1f, 5}));
    // Inside the grown circle's bounding box but beyond its round edge, so it stays open.
    EXPECT_TRUE(g->IsWalkable({6.1f, 6.1f}));
    EXPECT_TRUE(g->IsWalkable({6.6f, 5}));
}

TEST(NavGroundBake, CellsThatCannotReachEachOtherGetDifferentRegions) {
    auto g = Bake({{"areas", {Area({0, 0}, {4, 4}), Area({4, 0}, {8, 4}), Area({10, 0}, {14, 4})}}});
    NavGround::Cell a, b, c;
    // Stops the test if a point has no cell, because a, b and c would then not be fit to index
    // with.
    ASSERT_TRUE(g->CellOf({1, 1}, a) && g->CellOf({7, 1}, b) && g->CellOf({12, 1}, c));
    EXPECT_EQ(g->Region(g->Index(a.i, a.j)), g->Region(g->Index(b.i, b.j))) << "touching areas join";
    EXPECT_NE(g->Region(g->Index(a.i, a.j)), g->Region(g->Index(c.i, c.j)));
}

// Regions numbered by a flood fill from each unlabelled walkable cell in row order, the numbering the
// ground's own labelling must give.
std::vector<int> FloodFillRegions(const NavGround& g) {
    // Blocked cells keep -1 to the end, so the comparison also demands -1 from the ground for
    // every cell that is not walkable.
    std::vector<int> out(static_cast<size_t>(g.cellCount()), -1);
    std::vector<int> queue;
    int next = 0;
    for (int start = 0; start < g.cellCount(); ++start) {
        // Starting from the lowest unlabelled index each time is what fixes the numbering: a
        // region is numbered by its first cell.
        if (!g.Walkable(start) || out[start] >= 0) continue;
        out[start] = next;
        queue.assign(1, start);
        // The queue grows while it is read, so it is walked by index; growing a vector can
        // invalidate its iterators.
        for (size_t q = 0; q < queue.size(); ++q) {
            const NavGround::Cell c = g.CellAt(queue[q]);
            // Only the four side neighbours count, so cells that touch at a corner alone stay in
            // separate regions.
            const int di[4] = {1, -1, 0, 0}, dj[4] = {0, 0, 1, -1};
            for (int k = 0; k < 4; ++k) {
                // Neighbours of an edge cell can lie outside the grid, so this test has to come
                // before an index is made from them.
                if (!g.Walkable(c.i + di[k], c.j + dj[k])) continue;
                const int n = g.Index(c.i + di[k], c.j + dj[k]);
                // Labelled as it is queued, not when it is read, so no cell enters the queue
                // twice.
                if (out[n] < 0) {
                    out[n] = next;
                    queue.push_back(n);
                }
            }
        }
        ++next;
    }
    return out;
}

TEST(NavGroundBake, RegionsAreNumberedAsAFloodFillInRowOrderNumbersThem) {
    // Shapes whose parts meet only further down or further along, so that runs seen apart must join
    // later: a U open at the top, a comb, nested walls with gaps, cells touching only at corners.
    std::vector<json> u = {Box(2, 2, 2.5f, 10), Box(7.5f, 2, 8, 10), Box(2, 1.5f, 8, 2)};
    std::vector<json> comb, walls, random;
    // Six teeth, at x = 1, 2.5, 4, 5.5, 7 and 8.5: the first three leave their opening at the top,
    // the others at the bottom.
    for (float x = 1; x < 10; x += 1.5f)
        comb.push_back(Box(x, x < 5 ? 0 : 1, x + 0.4f, x < 5 ? 9 : 10));
    // Three square rings round (5, 5), reaching 1, 2.5 and 4 units out. In each, the top wall
    // stops 0.8 short of the right side and the right wall starts 0.8 above the bottom.
    for (float r = 1; r < 5; r += 1.5f) {
        walls.push_back(Box(5 - r, 5 - r, 5 + r, 5 - r + 0.3f));
        walls.push_back(Box(5 - r, 5 + r - 0.3f, 5 + r - 0.8f, 5 + r));
        walls.push_back(Box(5 - r, 5 - r, 5 - r + 0.3f, 5 + r));
        walls.push_back(Box(5 + r - 0.3f, 5 - r + 0.8f, 5 + r, 5 + r));
    }
    // The fixed seed lets a failing layout be produced again on the same library.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> place(0, 10), extent(0.1f, 2);
    for (int n = 0; n < 60; ++n) {
        const float x = place(rng), z = place(rng);
        // A box may start near 10 and be up to 2 wide, so some hang over the edge of the ground.
        random.push_back(Box(x, z, x + extent(rng), z + extent(rng)));
    }
    // Gives three regions: the cells at (0, 0) and (2, 0) each alone, and the middle cell together
    // with the full row above it, with which it shares a side.
    json corners = {
        {"cellSize", 1},
        {"agentRadius", 0},
        {"areas", {Area({0, 0}, {1, 1}), Area({1, 1}, {2, 2}), Area({2, 0}, {3, 1}), Area({0, 2}, {3, 3})}}};
    struct Case {
        const char* name;
        json ground;
    };
    const Case cases[] = {
        {"open", OpenGround(10)},           {"u", OpenGround(10, u)},
        {"comb", OpenGround(10, comb)},     {"walls", OpenGround(10, walls, 0.25f)},
        {"random", OpenGround(10, random)}, {"corners", corners},
    };
    // Counts the differing cells instead of checking each one, so a wrong numbering gives one
    // failure per ground and not thousands.
    auto mismatches = [](const NavGround& g) {
        const std::vector<int> expected = FloodFillRegions(g);
        int count = 0;
        for (int cell = 0; cell < g.cellCount(); ++cell)
            count += g.Region(cell) != expected[cell];
        return count;
    };
    for (const Case& c : cases)
        EXPECT_EQ(mismatches(*Bake(c.ground)), 0) << c.name;
    // The ports' own grounds.
    for (const char* name : {"Nav/World_0", "Nav/World_1"}) {
        // No temporary content root is set here, so these two come from the real content, which
        // the test needs to find.
        NavGroundLoad load = LoadNavGround(name);
        // Must stop the test on failure, since the next line dereferences the loaded ground.
        ASSERT_EQ(load.status, NavGroundStatus::Ok) << name;
        EXPECT_EQ(mismatches(*load.value), 0) << name;
    }
}

TEST(NavGroundSnap, PointsJustOffTheGroundComeBackOntoIt) {
    // Growth blocks the rows from z = 3.5 to 6.5. The point at z = 3.7 is in the first of them
    // with open ground in the next row down, so it moves straight down and keeps its x.
    auto g = Bake(OpenGround(10, {Box(4, 4, 6, 6)}));
    Vec2 out;
    int cell;
    ASSERT_TRUE(g->Snap({5, 3.7f}, out, cell))
        << "inside the grown edge of the box, one cell from open ground";
    EXPECT_TRUE(g->IsWalkable(out));
    EXPECT_NEAR(out.x, 5, 1e-3f);
    EXPECT_LT(out.y, 3.5f);
    EXPECT_FALSE(g->Snap({5, 5}, out, cell)) << "the middle of the box is more than a cell from open ground";
    EXPECT_FALSE(g->Snap({30, 5}, out, cell));
}

TEST(NavGroundLine, StraightLinesCrossWalkableCellsOnly) {
    // Two blocked cells touching at the corner (1.5, 1.5), nothing grown.
    json diagonalPair = {Box(1.0f, 1.5f, 1.5f, 2.0f), Box(1.5f, 1.0f, 2.0f, 1.5f)};
    auto g = Bake(OpenGround(10, {Box(4, 0, 5, 8)}, 0.5f, 0.0f));
    auto pair = Bake(OpenGround(4, diagonalPair, 0.5f, 0.0f));
    struct Case {
        const char* name;
        const NavGround* ground;
        Vec2 a, b;
        bool clear;
    };
    // The grazing line rises 2.5 over 8 units, so at x = 4 it is at z = 7.94, just under the
    // wall's end at 8. The line between the touching cells passes exactly through their shared
    // corner, which counts as blocked.
    const Case cases[] = {
        {"open ground", g.get(), {1, 1}, {3, 9}, true},
        {"through the wall", g.get(), {1, 1}, {9, 1}, false},
        {"over the wall's end", g.get(), {1, 9}, {9, 9}, true},
        {"grazing the wall's corner", g.get(), {1, 7}, {9, 9.5f}, false},
        {"leaving the ground", g.get(), {1, 1}, {11, 1}, false},
        {"between cells touching at a corner", pair.get(), {1.25f, 1.25f}, {1.75f, 1.75f}, false},
        {"beside them", pair.get(), {0.25f, 0.25f}, {3.75f, 0.75f}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.ground->LineClear(c.a, c.b), c.clear) << c.name;
        // The answer must not depend on which end the line is walked from.
        EXPECT_EQ(c.ground->LineClear(c.b, c.a), c.clear) << c.name << ", reversed";
    }
}

TEST(NavGroundLoad, ContentIsLoadedByResourcePathAndFaultsAreLogged) {
    TempContentRoot root;
    root.Write("Nav/Good.json", OpenGround(10).dump());
    root.Write("Nav/BadJson.json", "{\"areas\": [");
    // Valid JSON with a bad value, so it gets past the JSON parser and fails on the ground's own
    // checks, unlike the cut-off text above.
    root.Write("Nav/BadData.json", R"({"cellSize": -1, "areas": [{"min": [0, 0], "max": [1, 1]}]})");
    LogCapture log;

    NavGroundLoad good = LoadNavGround("Nav/Good");
    ASSERT_EQ(good.status, NavGroundStatus::Ok);
    // 10 units in cells of 0.5.
    EXPECT_EQ(good.value->columns(), 20);
    EXPECT_EQ(log.Lines().size(), 0u);

    EXPECT_EQ(LoadNavGround("Nav/None").status, NavGroundStatus::Missing);
    EXPECT_EQ(log.Count(LogLevel::Error, "nav ground Nav/None is missing"), 1);

    EXPECT_EQ(LoadNavGround("Nav/BadJson").status, NavGroundStatus::Malformed);
    // Only the start is compared, because the rest of the message is the parser's own wording.
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "nav ground Nav/BadJson is malformed: "), 1);

    NavGroundLoad bad = LoadNavGround("Nav/BadData");
    EXPECT_EQ(bad.status, NavGroundStatus::Malformed);
    // A failed load hands back no ground, so callers must look at the status before using the
    // value.
    EXPECT_EQ(bad.value, nullptr);
    EXPECT_EQ(
        log.Count(LogLevel::Error,
                  "nav ground Nav/BadData is malformed: \"cellSize\" must be a number from 0.05 to 100"),
        1);
}

} // namespace
} // namespace qs::nav_test
