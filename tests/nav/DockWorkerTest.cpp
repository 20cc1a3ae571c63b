// Dock workers: walking between the spots of their world, the pauses between walks, sharing the spots
// with other workers, spots they cannot use, and the crew node that brings them in from a template.

#include "port/DockWorker.h"

#include "content/TempContentRoot.h"
#include "engine/content/ComponentRegistry.h"
#include "nav/NavTestKit.h"
#include "port/GuestMoveProxy.h"

#include <set>

namespace qs::nav_test {
namespace {

using nlohmann::json;

// At twenty frames a second, a state read after a frame can lag the event by up to 0.05 s, which
// the pause check below allows for.
constexpr float STEP = 1.0f / 20.0f;

class DockWorkerTest : public NavTest {
protected:
    void SetUp() override {
        NavTest::SetUp();
        // The crew test creates its component by name through the registry, so the types must be
        // registered before any test body runs.
        RegisterDockWorkerComponents();
    }

    // A world root with its ground, a "WorkerSpots" node holding `spots`, and a "Workers" node.
    GameObject* MakeWorld(const json& ground, std::initializer_list<Vec3> spots) {
        // Spots become children in list order, so a worker's CurrentSpot() is an index into the
        // list passed here. "WorkerSpots" and "Workers" are siblings under the world, which lets a
        // worker reach the spots by way of its ancestors.
        GameObject* world = GameObject::Create("World_T");
        NavSurface* s = world->AddComponent<NavSurface>();
        s->SetGround(Bake(ground));
        GameObject* root = GameObject::Create("WorkerSpots", &world->transform());
        int i = 0;
        for (Vec3 p : spots) {
            GameObject* spot = GameObject::Create("Spot_" + std::to_string(i++), &root->transform());
            spot->transform().SetPosition(p);
        }
        GameObject::Create("Workers", &world->transform());
        return world;
    }

    static DockWorker* AddWorker(GameObject* world, const std::string& name, Vec3 at) {
        GameObject* go = GameObject::Create(name, world->transform().Find("Workers"));
        // The position is set before the component is added, because the starting spot is chosen
        // by distance from it.
        go->transform().SetPosition(at);
        return go->AddComponent<DockWorker>();
    }
};

TEST_F(DockWorkerTest, WorkersWalkBetweenFreeSpotsAndPauseOneToFourSecondsAtEach) {
    // The box fills the middle of the ground, so the straight line between opposite corner spots,
    // such as (3, 3) to (17, 17), is blocked and the walk has to go round.
    GameObject* world = MakeWorld(OpenGround(20, {Box(8, 8, 12, 12)}),
                                  {{3, 0, 3}, {17, 0, 3}, {17, 0, 17}, {3, 0, 17}, {10, 0, 2}});
    DockWorker* workers[2] = {AddWorker(world, "Worker_0", {2, 0, 2}),
                              AddWorker(world, "Worker_1", {18, 0, 18})};
    Transform* spots = world->transform().Find("WorkerSpots");

    // What the loop remembers of each worker between frames. `walking` starts true, so a worker
    // first seen standing counts as an arrival, and `lastSpot` starts at -1, which no spot index
    // equals, so that first arrival passes the "somewhere else" check.
    struct Log {
        bool walking = true;
        double arrivedAt = 0;
        int arrivals = 0;
        std::set<int> visited;
        int lastSpot = -1;
    } logs[2];
    int frame = 0;
    while (Time::time < 120) {
        PlayerLoop::Frame(STEP);
        ++frame;
        // Both workers get one frame to take a spot before the comparison starts. From then on it
        // holds during walks too, when CurrentSpot() is already the destination.
        if (frame > 1) {
            ASSERT_NE(workers[0]->CurrentSpot(), workers[1]->CurrentSpot()) << "at " << Time::time;
        }
        for (int w = 0; w < 2; ++w) {
            DockWorker& worker = *workers[w];
            Log& log = logs[w];
            if (log.walking && !worker.IsWalking()) {
                Vec3 p = worker.transform().position(),
                     spot = spots->GetChild(worker.CurrentSpot())->position();
                // Only x and z are compared, so a difference in height doesn't count against the
                // arrival.
                EXPECT_LT(Distance(Vec2{p.x, p.z}, Vec2{spot.x, spot.z}), GuestMoveProxy::ARRIVE_DISTANCE);
                EXPECT_NE(worker.CurrentSpot(), log.lastSpot) << "a walk goes somewhere else";
                log.lastSpot = worker.CurrentSpot();
                log.visited.insert(worker.CurrentSpot());
                log.arrivedAt = Time::time;
                ++log.arrivals;
            } else if (!log.walking && worker.IsWalking()) {
                // Both ends of the pause are read after whole frames, so the longest one allowed
                // is 4 + 0.05 + 0.001 = 4.051 s. The 0.001 absorbs rounding at either limit.
                double paused = Time::time - log.arrivedAt;
                EXPECT_GE(paused, 1.0 - 1e-3) << worker.gameObject().name();
                EXPECT_LE(paused, 4.0 + STEP + 1e-3) << worker.gameObject().name();
            }
            log.walking = worker.IsWalking();
        }
    }
    for (const Log& log : logs) {
        EXPECT_GE(log.arrivals, 8);
        EXPECT_GE(log.visited.size(), 4u);
    }
}

TEST_F(DockWorkerTest, AWorkerStartsOnTheFreeSpotNearestToIt) {
    // From (16, 4) the spots lie about 13.0, 1.4 and 8.1 away, so the first worker takes index 1
    // and the second, finding it taken, takes index 2 rather than 0.
    GameObject* world = MakeWorld(OpenGround(20), {{3, 0, 3}, {17, 0, 3}, {17, 0, 12}});
    DockWorker* first = AddWorker(world, "Worker_0", {16, 0, 4});
    DockWorker* second = AddWorker(world, "Worker_1", {16, 0, 4});
    Frames(1, STEP);
    EXPECT_EQ(first->CurrentSpot(), 1);
    EXPECT_EQ(second->CurrentSpot(), 2) << "the nearest is taken";
    // One frame of 0.05 s is enough for this: the worker is put on its starting spot, not walked
    // there.
    EXPECT_TRUE(NearlyEqual(first->transform().position(), {17, 0, 3}));
}

TEST_F(DockWorkerTest, ASpotOnAnotherPartOfTheGroundIsNeverPicked) {
    // Two quays with water between them, as in the worlds: the worker on one never heads for the other.
    json ground = {{"areas", {{{"min", {0, 0}}, {"max", {10, 10}}}, {{"min", {14, 0}}, {"max", {20, 10}}}}}};
    // Index 2, at x = 17, is the only spot beyond the gap between x = 10 and x = 14. The other
    // three share the worker's quay.
    GameObject* world = MakeWorld(ground, {{2, 0, 2}, {8, 0, 8}, {17, 0, 5}, {2, 0, 8}});
    DockWorker* worker = AddWorker(world, "Worker_0", {1, 0, 1});
    LogCapture log;
    int arrivals = 0;
    bool walking = true;
    while (Time::time < 90) {
        PlayerLoop::Frame(STEP);
        ASSERT_NE(worker->CurrentSpot(), 2) << "at " << Time::time;
        if (walking && !worker->IsWalking()) ++arrivals;
        walking = worker->IsWalking();
    }
    // Passing over the unreachable spot is normal play and must not log a warning.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
    EXPECT_GE(arrivals, 10) << "it goes on among the spots it can reach";
}

TEST_F(DockWorkerTest, AWorkerWithoutSpotsSaysSoOnceAndStandsStill) {
    MakeSurface(OpenGround(20));
    GameObject* go = GameObject::Create("Loner");
    go->transform().SetPosition({5, 0, 5});
    // Capturing starts before the component is added, so a warning logged at that moment would be
    // counted as well.
    LogCapture log;
    go->AddComponent<DockWorker>();
    // A hundred frames make 5 s, longer than the longest pause, so a warning repeated at each new
    // attempt to walk would show up in the count.
    Frames(100, STEP);
    EXPECT_EQ(
        log.Count(
            LogLevel::Warning,
            "DockWorker on \"Loner\" finds no spots \"WorkerSpots\" among its ancestors and stands still"),
        1);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_TRUE(NearlyEqual(go->transform().position(), {5, 0, 5}));
}

TEST_F(DockWorkerTest, ACrewCopiesItsWorkersFromTheTemplate) {
    TempContentRoot root;
    // The template carries no components, so the DockWorker found on each copy below was added by
    // the crew. Its "Item/worker" is resolved under Prefab, with the .json ending added.
    root.Write("Prefab/Item/worker.json", R"({"name": "worker", "children": [{"name": "Body"}]})");
    GameObject* world = MakeWorld(OpenGround(20), {{3, 0, 3}, {17, 0, 3}, {17, 0, 17}, {3, 0, 17}});
    Transform* workers = world->transform().Find("Workers");
    std::string error;
    auto crew = ComponentRegistry::Create("DockCrew");
    ASSERT_TRUE(crew->LoadFields({{"template", "Item/worker"}, {"count", 3}}, error)) << error;
    // The fields are loaded before this because the move hands the component to the node and
    // leaves `crew` empty.
    workers->gameObject().AddComponent(std::move(crew));
    Frames(2, STEP);
    ASSERT_EQ(workers->childCount(), 3);
    std::set<int> spots;
    for (int i = 0; i < 3; ++i) {
        Transform* w = workers->GetChild(i);
        EXPECT_EQ(w->gameObject().name(), "Worker_" + std::to_string(i));
        DockWorker* worker = w->gameObject().GetComponent<DockWorker>();
        ASSERT_NE(worker, nullptr);
        // A set drops duplicates, so two workers sharing a spot would leave fewer than three
        // entries.
        spots.insert(worker->CurrentSpot());
    }
    EXPECT_EQ(spots.size(), 3u) << "each on a spot of its own";
}

TEST(DockWorkerFields, ContentSetsTheSpotsAndThePauses) {
    // This test doesn't use the fixture, so it has to register the components itself.
    RegisterDockWorkerComponents();
    std::string error;
    auto c = ComponentRegistry::Create("DockWorker");
    ASSERT_TRUE(c->LoadFields(
        {{"spots", "Quay/Spots"}, {"pauseMin", 2}, {"pauseMax", 3}, {"avoidOthers", false}}, error))
        << error;
    auto& w = static_cast<DockWorker&>(*c);
    EXPECT_EQ(w.spots, "Quay/Spots");
    EXPECT_EQ(w.pauseMin, 2.0f);
    EXPECT_EQ(w.pauseMax, 3.0f);
    EXPECT_FALSE(w.avoidOthers);
    // A fresh component is used, so the values loaded above play no part: a minimum of 5 over a
    // maximum of 3 makes the load return false and fill `error`.
    EXPECT_FALSE(
        ComponentRegistry::Create("DockWorker")->LoadFields({{"pauseMin", 5}, {"pauseMax", 3}}, error));
    EXPECT_EQ(error, "\"pauseMax\" must be at least \"pauseMin\"");
}

} // namespace
} // namespace qs::nav_test
