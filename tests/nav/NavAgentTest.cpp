// Agents: walking a planned path, speed and braking, turning, the two warnings (off the ground, out of
// reach), stop and resume, warp, disabling, avoidance, and the fields content gives them.

#include "content/TempContentRoot.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "nav/NavTestKit.h"

#include <cmath>

namespace qs::nav_test {
namespace {

using nlohmann::json;

// Walks agents over a small baked ground one frame at a time and checks where they stand, how far
// they have to go and what they log. The fixture lays the ground away from the world origin and At
// turns ground coordinates into world ones, so agents and targets are placed through it. Most
// tests then set a destination and advance with Frames or RunUntil, whose limits turn an agent
// that does not arrive into a failed check. Where warnings are counted, a LogCapture is opened
// before the step that should log.
float YawOf(const NavAgent& a) {
    Vec3 f = a.transform().forward();
    // Measured from +z towards +x: a forward of (0, 0, 1) gives 0 degrees and (1, 0, 0) gives 90.
    return std::atan2(f.x, f.z) * RAD2DEG;
}

// Drops the height and keeps world z in the y of the Vec2, so distances taken with it are
// distances along the ground.
Vec2 Flat(Vec3 p) {
    return {p.x, p.z};
}

class NavAgentTest : public NavTest {
protected:
    // A 20 x 20 ground with a wall from z = 4 to the top edge, lying 3 units up in a world offset by
    // (100, 0, 50), so every position the agents take goes through the surface's offset.
    const Vec3 offset{100, 3, 50};
    NavSurface* surface = nullptr;

    void SetUp() override {
        NavTest::SetUp();
        surface = MakeSurface(OpenGround(20, {Box(9, 4, 11, 20)}), offset);
    }
    // The height is the surface's own, so At(2, 10) is (102, 3, 60) in the world and lies on the
    // ground plane.
    Vec3 At(float x, float z) const { return {offset.x + x, offset.y, offset.z + z}; }
};

// The wall spans x 9 to 11 and reaches the top edge, so the only way from x = 2 to x = 18 passes
// below z = 4.
TEST_F(NavAgentTest, WalksRoundTheWallAtItsSpeedAndArrives) {
    NavAgent* a = MakeAgent("Walker", At(2, 10), 4.0f);
    ASSERT_TRUE(a->SetDestination(At(18, 10)));
    ASSERT_TRUE(a->hasPath());
    float length = a->remainingDistance();
    EXPECT_GT(length, 16.0f) << "longer than the straight line through the wall";

    // The grid works in the surface's own coordinates, so each world position goes through
    // ToGround before it is looked up.
    const NavGround& g = *surface->ground();
    int frames = 0;
    // The frame cap keeps an agent that does not arrive from hanging the run; the hasPath check
    // after the loop then fails.
    while (a->hasPath() && frames < 1000) {
        Frames(1);
        ++frames;
        Vec3 p = a->transform().position();
        ASSERT_TRUE(g.IsWalkable(surface->ToGround(p))) << "frame " << frames;
        ASSERT_FLOAT_EQ(p.y, offset.y);
    }
    EXPECT_FALSE(a->hasPath());
    EXPECT_TRUE(NearlyEqual(a->transform().position(), At(18, 10)));
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    // At 4 units a second the walk takes length / 4 seconds, finished in the frame that covers the end.
    EXPECT_NEAR(frames, length / 4.0f / DT, 1.0f);
}

// At 2 units a second squared, reaching 3 takes 1.5 s and 2.25 units, and braking takes as much
// again. The 18 units leave 13.5 in between, enough for the top speed to be reached.
TEST_F(NavAgentTest, SpeedsUpAndBrakesWithinItsAcceleration) {
    NavAgent* a = MakeAgent("Walker", At(1, 1), 3.0f);
    a->acceleration = 2.0f;
    ASSERT_TRUE(a->SetDestination(At(19, 1)));
    // The agent starts at rest, so a last speed of 0 holds the first frame to the same limit as
    // the others.
    float lastSpeed = 0, topSpeed = 0;
    while (a->hasPath() && Time::time < 30) {
        Frames(1);
        float speed = Length(a->velocity());
        EXPECT_LE(std::fabs(speed - lastSpeed), 2.0f * DT + 1e-3f) << "at " << Time::time;
        topSpeed = std::max(topSpeed, speed);
        lastSpeed = speed;
    }
    EXPECT_FALSE(a->hasPath());
    EXPECT_NEAR(topSpeed, 3.0f, 1e-3f);
    // The bound is two frames' worth of braking: the last step may still carry a little speed, but
    // not cruising speed.
    EXPECT_LT(lastSpeed, 2.0f * DT * 2) << "it comes to rest on the destination, not at speed";
    EXPECT_TRUE(NearlyEqual(a->transform().position(), At(19, 1), 1e-3f));
}

TEST_F(NavAgentTest, TurnsToFaceItsMotionWithinItsAngularSpeed) {
    NavAgent* a = MakeAgent("Walker", At(1, 1), 2.0f);
    a->angularSpeed = 90.0f;
    ASSERT_TRUE(a->SetDestination(At(8, 1)));
    Frames(1);
    EXPECT_NEAR(YawOf(*a), 90.0f * DT, 1e-3f) << "a frame's turn towards +x, no more";
    Frames(60);
    // After 60 more frames the yaw rests at 90, so the turn ends at the direction of travel and
    // does not run past it.
    EXPECT_NEAR(YawOf(*a), 90.0f, 1e-3f);
    EXPECT_NEAR(a->transform().forward().x, 1.0f, 1e-4f);
    // Yaw alone would miss a tilt; comparing the whole rotation shows that the turn is about the
    // up axis only.
    EXPECT_TRUE(SameRotation(a->transform().rotation(), AngleAxis(90.0f, Vec3::Up())));
}

// The areas lie 20 units apart, so a point in the second is walkable ground that no path from the
// first can reach. That is a different failure from a point on no ground at all, and has its own
// message.
TEST_F(NavAgentTest, ATargetOutOfReachStopsTheAgentWithOneWarning) {
    // A second, separate ground area beyond the first: x from 30 to 40.
    NavSurface* split = MakeSurface(
        {{"areas", {{{"min", {0, 0}}, {"max", {10, 10}}}, {{"min", {30, 0}}, {"max", {40, 10}}}}}},
        {0, 0, -100});
    (void)split;
    NavAgent* a = MakeAgent("Worker_3", {2, 0, -98});
    ASSERT_TRUE(a->SetDestination({8, 0, -98}));
    Frames(10);
    // How far the agent got depends on the frames run, so its place is kept both to check that it
    // stays there and to build the expected message.
    Vec3 stoppedAt = a->transform().position();

    LogCapture log;
    EXPECT_FALSE(a->CanReach({35, 0, -95}));
    EXPECT_TRUE(a->CanReach({9, 0, -91}));
    EXPECT_EQ(log.Lines().size(), 0u) << "asking whether it can reach says nothing";
    // A refused destination also ends the walk in progress: the path is gone and the agent stays
    // put for the next 30 frames.
    EXPECT_FALSE(a->SetDestination({35, 0, -95}));
    EXPECT_FALSE(a->hasPath());
    Frames(30);
    EXPECT_TRUE(NearlyEqual(a->transform().position(), stoppedAt)) << "it stands where it stopped";
    EXPECT_EQ(Length(a->velocity()), 0.0f);
    // Repeating the same unreachable destination is refused again but adds no second warning, so
    // content that asks over and over does not flood the log.
    EXPECT_FALSE(a->SetDestination({35, 0, -95})) << "asking again";
    Frames(10);
    // An ASSERT, because the next check reads the first log line and needs it to exist.
    ASSERT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_EQ(
        log.Lines()[0].text,
        fmt::format("NavAgent on \"Worker_3\": destination (35.00, 0.00, -95.00) cannot be reached from "
                    "({:.2f}, 0.00, -98.00); the agent stops",
                    stoppedAt.x));

    log.Clear();
    // x = 20 falls in the gap between the areas, which end at 10 and start again at 30.
    EXPECT_FALSE(a->SetDestination({20, 0, -95}));
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "NavAgent on \"Worker_3\": destination (20.00, 0.00, -95.00) is off "
                        "the walkable ground; the agent stops"),
              1);
    EXPECT_TRUE(a->SetDestination({5, 0, -95})) << "a reachable target after failures";
}

TEST_F(NavAgentTest, AnAgentOffTheGroundStaysStillWithOneWarning) {
    struct Case {
        const char* name;
        Vec3 at;
        const char* where;
    };
    // Each case fails for its own reason: x = 30 is past the 20-unit edge, 2.5 units is too far
    // above the surface, and (10, 10) is inside the wall. The expected text gives world
    // coordinates, so At(30, 5) reads as (130, 55) in x and z.
    const Case cases[] = {
        {"beside the ground", At(30, 5), "(130.00, 3.00, 55.00)"},
        {"high above it", At(5, 5) + Vec3{0, 2.5f, 0}, "(105.00, 5.50, 55.00)"},
        {"inside the wall", At(10, 10), "(110.00, 3.00, 60.00)"},
    };
    for (const auto& c : cases) {
        // Opened before the agent is made, and anew for each case, so a warning from any point in
        // the agent's life is counted once for its own case.
        LogCapture log;
        NavAgent* a = MakeAgent("Lost", c.at);
        Frames(5);
        // The target itself is walkable; the call fails because of where the agent stands, and
        // must not add to the one warning.
        EXPECT_FALSE(a->SetDestination(At(2, 2))) << c.name;
        Frames(5);
        EXPECT_FALSE(a->isOnNavMesh()) << c.name;
        EXPECT_FALSE(a->hasPath()) << c.name;
        EXPECT_TRUE(NearlyEqual(a->transform().position(), c.at)) << c.name;
        EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1) << c.name;
        EXPECT_EQ(
            log.Count(LogLevel::Warning, std::string("NavAgent on \"Lost\" is off the walkable ground at ") +
                                             c.where + " and stays where it is"),
            1)
            << c.name;
        // Every case uses the name "Lost", so an agent left behind could log into the next case's
        // count.
        GameObject::Destroy(&a->gameObject());
    }
}

TEST_F(NavAgentTest, StopsAndResumesOnTheSamePath) {
    NavAgent* a = MakeAgent("Walker", At(1, 1), 2.0f);
    ASSERT_TRUE(a->SetDestination(At(19, 1)));
    Frames(30);
    a->Stop(true);
    // One frame passes before the position is noted, so the test does not depend on whether the
    // stop acts at once or at the next update.
    Frames(1);
    Vec3 held = a->transform().position();
    float left = a->remainingDistance();
    Frames(60);
    EXPECT_TRUE(NearlyEqual(a->transform().position(), held));
    EXPECT_TRUE(a->hasPath());
    EXPECT_FLOAT_EQ(a->remainingDistance(), left);

    a->Stop(false);
    Frames(1);
    // A single frame takes off a full 2 * DT, so the agent is back at its speed in the first frame
    // after resuming.
    EXPECT_NEAR(a->remainingDistance(), left - 2.0f * DT, 1e-4f);
    EXPECT_TRUE(RunUntil([&] { return !a->hasPath(); }, 20));
    EXPECT_TRUE(NearlyEqual(a->transform().position(), At(19, 1)));
}

// The first path leads round the wall. From (15, 10) the goal is straight ahead, 18 - 15 = 3 units
// away, and no frame runs before that is checked, so the old route's length would show.
TEST_F(NavAgentTest, WarpPlacesAtOnceAndPlansAgainFromThere) {
    NavAgent* a = MakeAgent("Walker", At(2, 10), 2.0f);
    ASSERT_TRUE(a->SetDestination(At(18, 10)));
    Frames(5);
    ASSERT_TRUE(a->Warp(At(15, 10) + Vec3{0, 1.5f, 0})) << "within reach of the surface's height";
    EXPECT_TRUE(NearlyEqual(a->transform().position(), At(15, 10))) << "set down on the surface";
    EXPECT_NEAR(a->remainingDistance(), 3.0f, 1e-4f) << "the rest of the way, from the new place";

    LogCapture log;
    // A refused warp changes neither the place nor the destination: the agent still finishes its
    // walk below.
    EXPECT_FALSE(a->Warp(At(40, 10)));
    EXPECT_TRUE(NearlyEqual(a->transform().position(), At(15, 10)));
    EXPECT_EQ(
        log.Count(
            LogLevel::Warning,
            "NavAgent on \"Walker\" cannot warp to (140.00, 3.00, 60.00): it is off the walkable ground"),
        1);
    EXPECT_TRUE(RunUntil([&] { return !a->hasPath(); }, 5));
    EXPECT_TRUE(NearlyEqual(a->transform().position(), At(18, 10)));
}

TEST_F(NavAgentTest, ADisabledAgentStandsStillAndGoesOnWhenEnabled) {
    NavAgent* a = MakeAgent("Walker", At(1, 1), 2.0f);
    ASSERT_TRUE(a->SetDestination(At(19, 1)));
    Frames(10);
    a->SetEnabled(false);
    Vec3 held = a->transform().position();
    Frames(30);
    EXPECT_TRUE(NearlyEqual(a->transform().position(), held));
    // Being disabled is enough for this to be false, although the agent still stands on walkable
    // ground.
    EXPECT_FALSE(a->isOnNavMesh());
    a->SetEnabled(true);
    // No new destination is given, so the old one must have outlasted the time disabled.
    EXPECT_TRUE(RunUntil([&] { return !a->hasPath(); }, 20));
    EXPECT_TRUE(NearlyEqual(a->transform().position(), At(19, 1)));
}

TEST_F(NavAgentTest, AnAgentMovedByOtherCodeWalksOnFromWhereItWasPut) {
    NavAgent* a = MakeAgent("Walker", At(2, 10), 3.0f);
    ASSERT_TRUE(a->SetDestination(At(18, 10)));
    Frames(5);
    a->transform().SetPosition(At(15, 2));
    Frames(1);
    // From (15, 2) the way to (18, 10) is clear of the wall, a straight sqrt(9 + 64), about 8.54
    // units, less one frame's walk. The agent must therefore plan from its transform and not from
    // where it last walked.
    EXPECT_NEAR(a->remainingDistance(), Distance(Vec2{15, 2}, Vec2{18, 10}) - 3.0f * DT, 1e-3f);
    EXPECT_TRUE(RunUntil([&] { return !a->hasPath(); }, 10));
}

struct AvoidanceCase {
    NavAvoidance quality;
    // Whether the two must stay at least the sum of their radii apart.
    bool keptApart;
};

// Builds on NavAgentTest to get the same ground and At, and adds the avoidance setting as the
// parameter.
class NavAvoidanceTest : public NavAgentTest, public ::testing::WithParamInterface<AvoidanceCase> {};

TEST_P(NavAvoidanceTest, AgentsWithAvoidanceKeepApartByTheirRadiiAndStillArrive) {
    // Head on along the same line, which only a sidestep gets them past.
    NavAgent* a = MakeAgent("A", At(12, 2), 2.0f, 0.3f, GetParam().quality);
    NavAgent* b = MakeAgent("B", At(19, 2), 2.0f, 0.2f, GetParam().quality);
    ASSERT_TRUE(a->SetDestination(At(19, 2)));
    ASSERT_TRUE(b->SetDestination(At(12, 2)));
    float closest = 1e9f;
    while ((a->hasPath() || b->hasPath()) && Time::time < 20) {
        Frames(1);
        closest =
            std::min(closest, Distance(Flat(a->transform().position()), Flat(b->transform().position())));
    }
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(b->hasPath());
    if (GetParam().keptApart) {
        // The radii are 0.3 and 0.2, so the centres may come no closer than 0.5, less a little for
        // rounding.
        EXPECT_GE(closest, 0.5f - 1e-3f);
        EXPECT_TRUE(NearlyEqual(a->transform().position(), At(19, 2), 1e-3f));
    } else {
        // Positions are sampled once a frame while the two close at 4 units a second, so the
        // smallest sample can miss 0 by up to half a frame's approach.
        EXPECT_LT(closest, 0.1f) << "without avoidance they walk through each other";
    }
}

INSTANTIATE_TEST_SUITE_P(NavQualities, NavAvoidanceTest,
                         ::testing::Values(AvoidanceCase{NavAvoidance::None, false},
                                           AvoidanceCase{NavAvoidance::Low, true},
                                           AvoidanceCase{NavAvoidance::High, true}));

// The standing agent is exactly on the walker's straight line, and the radii of 0.3 each ask for
// 0.6 between centres. Its own setting of None decides only whether it gives way, not whether
// others see it.
TEST_F(NavAgentTest, AnAgentWithoutAvoidanceIsNotPushedButOthersStepAroundIt) {
    NavAgent* still = MakeAgent("Still", At(15, 2), 2.0f, 0.3f, NavAvoidance::None);
    NavAgent* walker = MakeAgent("Walker", At(12, 2), 2.0f, 0.3f, NavAvoidance::High);
    ASSERT_TRUE(walker->SetDestination(At(18, 2)));
    float closest = 1e9f;
    while (walker->hasPath() && Time::time < 20) {
        Frames(1);
        closest = std::min(
            closest, Distance(Flat(still->transform().position()), Flat(walker->transform().position())));
    }
    EXPECT_TRUE(NearlyEqual(still->transform().position(), At(15, 2)));
    EXPECT_GE(closest, 0.6f - 1e-3f);
    EXPECT_FALSE(walker->hasPath());
}

TEST(NavAgentFields, ContentSetsTheAgentAndRejectsBadFields) {
    RegisterNavComponents();
    auto agent = ComponentRegistry::Create("NavAgent");
    ASSERT_NE(agent, nullptr);
    std::string error;
    ASSERT_TRUE(agent->LoadFields({{"type", "NavAgent"},
                                   {"speed", 3},
                                   {"acceleration", 12},
                                   {"angularSpeed", 360},
                                   {"radius", 0.25},
                                   {"avoidance", "low"}},
                                  error))
        << error;
    // The cast holds because the registry was asked for "NavAgent" just above.
    auto& a = static_cast<NavAgent&>(*agent);
    EXPECT_EQ(a.speed, 3.0f);
    EXPECT_EQ(a.acceleration, 12.0f);
    EXPECT_EQ(a.angularSpeed, 360.0f);
    EXPECT_EQ(a.radius, 0.25f);
    EXPECT_EQ(a.avoidance, NavAvoidance::Low);

    struct Bad {
        json fields;
        const char* error;
    };
    const Bad bad[] = {
        {{{"avoidance", "max"}}, "\"avoidance\" must be one of none, low, high"},
        {{{"speed", -1}}, "\"speed\" must be a number of at least 0"},
        {{{"radius", "wide"}}, "\"radius\" must be a number of at least 0"},
        {{{"stoppingDistance", 1}}, "unknown field \"stoppingDistance\""},
    };
    // A new agent for each entry keeps one rejected field from affecting the next, and the whole
    // message is compared, as that is what an author of content reads.
    for (const auto& b : bad) {
        std::string e;
        EXPECT_FALSE(ComponentRegistry::Create("NavAgent")->LoadFields(b.fields, e));
        EXPECT_EQ(e, b.error);
    }
}

TEST_F(NavAgentTest, ASurfaceFromContentLoadsItsGroundWhenItWakes) {
    // The root and the file must be in place before Instantiate, since the surface reads its
    // ground as it wakes.
    TempContentRoot root;
    root.Write("Nav/Yard.json", OpenGround(6).dump());
    json node = {{"name", "Yard"},
                 {"position", {0, 0, -200}},
                 {"components", {{{"type", "NavSurface"}, {"ground", "Nav/Yard"}}}},
                 {"children",
                  {{{"name", "Walker"},
                    {"position", {1, 0, 1}},
                    {"components", {{{"type", "NavAgent"}, {"speed", 5}}}}}}}};
    TemplateLoad load = ParseTemplate(node, "test/Yard");
    ASSERT_EQ(load.status, TemplateStatus::Ok) << load.error;
    GameObject* yard = Instantiate(load.value, nullptr);
    auto* s = yard->GetComponent<NavSurface>();
    // No frame has run yet, so the ground must be loaded by the time Instantiate returns.
    ASSERT_NE(s->ground(), nullptr);
    EXPECT_EQ(s->groundPath(), "Nav/Yard");
    NavAgent* a = yard->transform().Find("Walker")->gameObject().GetComponent<NavAgent>();
    // The yard sits at z = -200, so this is (5, 5) on its 6 x 6 ground and the walker starts from
    // (1, 1).
    ASSERT_TRUE(a->SetDestination({5, 0, -195}));
    EXPECT_TRUE(RunUntil([&] { return !a->hasPath(); }, 5));

    // Hiding the yard takes its ground away: an agent there is off the ground.
    yard->SetActive(false);
    // This is (2, 2) on the yard's ground, which would be walkable if the yard were still active.
    NavAgent* late = MakeAgent("Late", {2, 0, -198});
    LogCapture log;
    Frames(1);
    EXPECT_FALSE(late->isOnNavMesh());
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "NavAgent on \"Late\" is off the walkable ground"), 1);
}

} // namespace
} // namespace qs::nav_test
