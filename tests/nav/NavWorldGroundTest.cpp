// The walkable ground of the two port worlds, read against the worlds' own content: the workers' spots
// stand on it, each quay is one piece, and the cranes, their stock and their trucks' lanes are kept off.

#include "engine/content/Content.h"
#include "nav/NavTestKit.h"

#include <set>

namespace qs::nav_test {
namespace {

using nlohmann::json;

std::vector<Vec3> ChildPositions(const json& world, const std::string& node) {
    std::vector<Vec3> out;
    for (const json& child : world.value("children", json::array())) {
        if (child.value("name", "") != node) continue;
        for (const json& c : child.value("children", json::array())) {
            json p = c.value("position", json::array({0, 0, 0}));
            out.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
        }
    }
    return out;
}

class NavWorldGround : public ::testing::TestWithParam<const char*> {};

TEST_P(NavWorldGround, SpotsStandOnItAndCranesAndTruckLanesAreKeptOff) {
    std::string name = GetParam();
    LogCapture log;
    NavGroundLoad load = LoadNavGround("Nav/" + name);
    ASSERT_EQ(load.status, NavGroundStatus::Ok) << load.error;
    const NavGround& g = *load.value;
    json world;
    std::string error;
    ASSERT_EQ(Content::LoadJson("Prefab/World/" + name, world, error), Content::JsonStatus::Ok) << error;

    std::vector<Vec3> spots = ChildPositions(world, "WorkerSpots");
    ASSERT_EQ(spots.size(), 8u);
    std::set<int> regions[2];
    for (Vec3 s : spots) {
        NavGround::Cell c;
        ASSERT_TRUE(g.CellOf({s.x, s.z}, c)) << s.x << ", " << s.z;
        ASSERT_TRUE(g.Walkable(c.i, c.j)) << s.x << ", " << s.z;
        regions[s.z > 0 ? 1 : 0].insert(g.Region(g.Index(c.i, c.j)));
    }
    EXPECT_EQ(regions[0].size(), 1u) << "the spots of one quay reach each other";
    EXPECT_EQ(regions[1].size(), 1u);
    EXPECT_NE(*regions[0].begin(), *regions[1].begin()) << "the ship lane is water";

    std::vector<Vec3> places = ChildPositions(world, "CranePointRoot");
    ASSERT_EQ(places.size(), 14u);
    for (Vec3 p : places) {
        float side = p.z > 0 ? 1.0f : -1.0f;
        // The cranes face the lane, so inland lie their back legs (4.5 behind), the stock at their foot
        // (8 behind) and their truck's lane from the loading point (13) to the parking point (20).
        const Vec2 inland[] = {
            {p.x - 3.42f, p.z + 4.5f * side}, {p.x + 3.42f, p.z - 2 * side}, {p.x, p.z + 8 * side},
            {p.x, p.z + 13 * side},           {p.x, p.z + 20 * side},        {p.x + 1, p.z + 16 * side}};
        for (Vec2 q : inland)
            EXPECT_FALSE(g.IsWalkable(q))
                << "crane place " << p.x << ", " << p.z << " at " << q.x << ", " << q.y;
    }
    EXPECT_EQ(log.Lines().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(NavWorlds, NavWorldGround, ::testing::Values("World_0", "World_1"));

} // namespace
} // namespace qs::nav_test
