// The port's content as the game code uses it: every template, clip and controller loads through the
// game's loaders without a log line, carries the nodes the code looks up, and is laid out so that cranes
// reach the ships, trucks have their drive, and the camera shows a pair of crane places.

#include "assets/AssetMgr.h"
#include "assets/LocalAssetMgr.h"
#include "effects/GetObjectProxy.h"
#include "engine/anim/Animation.h"
#include "engine/content/Content.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/Shape.h"
#include "frame/GameComponents.h"
#include "frame/Singleton.h"
#include "content/SameTemplate.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using qs::GameObject;
using qs::Transform;
using qs::Vec3;

namespace {

// Where and how the game places ships, and how it stacks containers.
constexpr float SHIP_Y = -8.43f;
// A quarter turn about y that points a ship's local +z along world -x, so its length lies along
// the lane and can be measured in x alone.
const Vec3 SHIP_ANGLE{0, -90, 0};
constexpr float STACK_STEP = 1.6f;
// Where the camera may slide, and where ships sail.
constexpr float CAMERA_MIN_X = -100, CAMERA_MAX_X = -10;
constexpr float SHIP_BIRTH_X = 120, SHIP_LEAVE_X = -180;
// A crane's truck parks 20 units behind it and stops at 13 to hand over.
constexpr float TRUCK_PARK = 20, TRUCK_STOP = 13;
// Room a truck with its load needs: half its width, how far its load reaches in front of its centre
// and how far its back lies behind it, and its height with two containers.
constexpr float TRUCK_HALF_WIDTH = 2.0f, TRUCK_FRONT = 3.1f, TRUCK_BACK = 2.4f, TRUCK_HEIGHT = 5.0f;
// The container size the slots and stacks are laid out for (long side along x).
constexpr float CONTAINER_LENGTH = 3.0f, CONTAINER_WIDTH = 1.5f;
// The quay top is y = 0, so the water lies 9 below it. SHIP_Y is 0.57 above the water, and a hull
// must therefore reach further than that below the ship's origin to sit in it.
constexpr float SEA_LEVEL = -9.0f;

// Puts n in place of the first '#', without padding: "Ship/ship_0#" and 3 give "Ship/ship_03". The
// pattern must contain a '#', or replace throws std::out_of_range.
std::string Numbered(const char* pattern, int n) {
    std::string s = pattern;
    s.replace(s.find('#'), 1, std::to_string(n));
    return s;
}

// An axis-aligned box that starts inside out, min above max, so that the first Add sets both
// corners. Until then it overlaps nothing and contains no point.
struct Bounds {
    Vec3 min{1e9f, 1e9f, 1e9f};
    Vec3 max{-1e9f, -1e9f, -1e9f};

    void Add(Vec3 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    // Strict comparisons: boxes that only share a face do not overlap, so shapes may stand flush
    // against each other or against a drive.
    bool Overlaps(const Bounds& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y && min.z < o.max.z &&
               o.min.z < max.z;
    }
    // Inclusive, unlike Overlaps, so a point on the seam between two ground shapes lies on both
    // and not on neither.
    bool ContainsXZ(float x, float z) const { return min.x <= x && x <= max.x && min.z <= z && z <= max.z; }
};

// The world-space box around a shape.
Bounds WorldBounds(const qs::Shape& s) {
    Vec3 lo = s.size * -0.5f, hi = s.size * 0.5f;
    // A hull's outline comes from its profile, whose points are scaled by size and need not be
    // centred: x from -0.5 to 0.3 with size.x 10 spans -5 to 3. Depth along z stays half the size
    // each way. With an empty profile the extents would be left inside out, hence the guard.
    if (s.kind == qs::ShapeKind::Hull && !s.profile.empty()) {
        lo.x = lo.y = 1e9f;
        hi.x = hi.y = -1e9f;
        for (qs::Vec2 p : s.profile) {
            lo.x = std::min(lo.x, p.x * s.size.x), hi.x = std::max(hi.x, p.x * s.size.x);
            lo.y = std::min(lo.y, p.y * s.size.y), hi.y = std::max(hi.y, p.y * s.size.y);
        }
    }
    Bounds b;
    // The three bits of i pick the low or high end on each axis: 5 is high x, low y, high z. The
    // offset is added before the transform, so it turns and scales with the shape. For a turned
    // shape the box is larger than the shape itself: a unit square turned by 45 degrees gets one
    // about 1.41 wide.
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        b.Add(s.transform().TransformPoint(corner + s.offset));
    }
    return b;
}

// Walks up the parents and puts each name in front, which gives a root-first path for failure
// messages.
std::string PathOf(const Transform& t) {
    std::string path = t.gameObject().name();
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent())
        path = p->gameObject().name() + "/" + path;
    return path;
}

// A shape with its world box as it was when ShapesOf ran. The box does not follow later moves, and
// the pointer is good only while the scene still holds the shape.
struct ShapeBox {
    const qs::Shape* shape;
    Bounds bounds;
};

// Place and turn the object before calling this, since the boxes are worked out here once.
std::vector<ShapeBox> ShapesOf(const GameObject& root) {
    std::vector<qs::Shape*> shapes;
    root.GetComponentsInChildren(shapes);
    std::vector<ShapeBox> out;
    for (const qs::Shape* s : shapes)
        out.push_back({s, WorldBounds(*s)});
    return out;
}

// Solid ground at the quay top under (x, z): a shape whose top is the surface at y = 0.
bool OnQuay(const std::vector<ShapeBox>& shapes, float x, float z) {
    // The top may be 0.03 off zero, but the bottom must lie below -0.04, so a flat marking on the
    // ground, say from 0 to 0.02, does not pass for ground.
    return std::any_of(shapes.begin(), shapes.end(), [&](const ShapeBox& s) {
        return s.bounds.ContainsXZ(x, z) && std::fabs(s.bounds.max.y) < 0.03f && s.bounds.min.y < -0.04f;
    });
}

// The space a crane place's truck drives through, from its hand-over stop to behind its parking place.
Bounds TruckDrive(Vec3 place) {
    // The truck stands on the far side of the place from the lane, so distances grow away from z =
    // 0. A place at z = 15 gives 24.9 (15 + 13 - 3.1) to 37.4 (15 + 20 + 2.4), and one at -15 the
    // mirror image.
    float side = place.z > 0 ? 1.0f : -1.0f;
    float nearZ = place.z + side * (TRUCK_STOP - TRUCK_FRONT),
          farZ = place.z + side * (TRUCK_PARK + TRUCK_BACK);
    Bounds b;
    // The box starts 0.05 above the quay so that the ground the truck drives on, whose top may
    // reach 0.03, is not counted as an obstacle.
    b.Add({place.x - TRUCK_HALF_WIDTH, 0.05f, std::min(nearZ, farZ)});
    b.Add({place.x + TRUCK_HALF_WIDTH, TRUCK_HEIGHT, std::max(nearZ, farZ)});
    return b;
}

// Loads the real content for each test. The scene, singletons, animation library, clock and random
// generator are shared by the whole process, so the fixture puts them in a known state before the
// test body runs.
class PortContent : public testing::Test {
protected:
    void SetUp() override {
        Reset();
        // The root has to be set before anything loads, as the templates, clips and controllers in
        // the tests are asked for by paths relative to it.
        qs::Content::SetRoot(QS_CONTENT_DIR);
        RegisterGameComponents();
        // Controllers keep the clips they resolved, and the game adds events to those clips; each test
        // starts from the content as it is.
        qs::AnimationLibrary::Clear();
        qs::Random::Seed(7);
    }
    void TearDown() override { Reset(); }

    // Runs before and after each test, so that a test neither starts with an earlier one's scene,
    // routines, singletons or clock nor leaves its own behind. Routines are stopped first, while
    // the objects they may refer to still exist.
    static void Reset() {
        qs::RoutineRunner::Instance().StopAll();
        qs::Scene::ResetCurrent();
        ResetAllSingletons();
        qs::Time::Reset();
    }

    // A copy of the object template at "Prefab/" + name, at the scene's root.
    static GameObject* Make(const std::string& name) {
        // Reports with ADD_FAILURE because gtest's fatal ASSERT_ checks need a function that
        // returns void. The test itself goes on, with a null pointer as the result.
        qs::TemplatePtr t = LocalAssetMgr::Instance().Load_Template(name);
        if (t == nullptr) {
            ADD_FAILURE() << name << " does not load";
            return nullptr;
        }
        return qs::Instantiate(t, nullptr);
    }

    // Looks a node up by its slash-separated path below the object. A missing node is recorded as
    // a failure and the object's own transform is returned in its place, so that the caller still
    // has a valid reference. Later failures in the same test may then just follow from the first.
    static Transform& Node(GameObject* go, const std::string& path) {
        Transform* t = go->transform().Find(path);
        if (t == nullptr) {
            ADD_FAILURE() << go->name() << " has no " << path;
            return go->transform();
        }
        return *t;
    }

    // A crane standing on a crane place, turned as the game turns it.
    static GameObject* PlaceCrane(int level, Vec3 place) {
        // The half turn on the +z side makes one clip serve both sides: a reach of 15 along local
        // +z leads to z = 0 from -15 and, turned round, from 15 as well.
        GameObject* crane = Make(Numbered("Crane/Crane_#", level));
        crane->transform().SetPosition(place);
        crane->transform().SetEulerAngles({0, place.z > 0 ? 180.0f : 0.0f, 0});
        return crane;
    }

    // The length of the clip a crane's state plays, after its level's override.
    static float StateLength(qs::AnimationPlayer* player, const char* state) {
        // The controller itself names level 1's clips, so for a crane with an override the length
        // must come from the override's clip. Both are looked up by the same state index, and the
        // state has to exist.
        const int s = player->controller()->FindState(state);
        const qs::OverrideController* o = player->overrideController();
        return (o != nullptr ? o->StateClip(s).get() : player->controller()->states[s].clip.get())->length;
    }

    // The crane's pose at `time` seconds into the clip of `state`.
    static void Pose(GameObject* crane, const char* state, float time) {
        auto* player = crane->GetComponentInChildren<qs::AnimationPlayer>();
        // Play wants the time as a share of the clip, so seconds are divided by its length: 1.8 s
        // into a 2 s clip is 0.9.
        player->Play(state, time / StateLength(player, state));
        // A step of zero applies the pose to the nodes without moving the time on, so positions
        // can be read right afterwards.
        player->Step(0);
    }

    // World positions in child order. The order matters to the callers: neighbours 0 and 1, 2 and
    // 3 and so on form the pairs, with the even one on the -z side.
    static std::vector<Vec3> CranePlaces(GameObject* world) {
        std::vector<Vec3> places;
        Transform& root = Node(world, "CranePointRoot");
        for (int i = 0; i < root.childCount(); ++i)
            places.push_back(root.GetChild(i)->position());
        return places;
    }

    static GameObject* PlaceShip(int model, float x) {
        GameObject* ship = Make(Numbered("Ship/ship_0#", model));
        ship->transform().SetEulerAngles(SHIP_ANGLE);
        ship->transform().SetPosition({x, SHIP_Y, 0});
        return ship;
    }
    // World x of a marker under the ship's "ship" child. It stands for a place along the hull only
    // once the ship has been turned by SHIP_ANGLE.
    static float X(GameObject* ship, const char* marker) {
        return Node(ship, std::string("ship/") + marker).position().x;
    }
};

// The list for the test that runs everything together, built once on first use: 11 named
// templates, 9 cranes, 9 containers and 6 ships. A new template has to be added by hand to be run
// there, whereas the test of parsed JSON finds its files by walking the folders.
const std::vector<std::string>& AllTemplates() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v = {"Env",
                                      "World/World_0",
                                      "World/World_1",
                                      "Item/forklift",
                                      "Item/worker",
                                      "Item/Energy_text",
                                      "Particle/FxFly",
                                      "Particle/fx_ADMoney",
                                      "Particle/fx_ADSpeed",
                                      "Particle/fx_SmokeAdd",
                                      "Particle/fx_SmokeMerge"};
        for (int n = 1; n <= 9; ++n)
            v.push_back(Numbered("Crane/Crane_#", n));
        for (int n = 1; n <= 9; ++n)
            v.push_back(Numbered("Container/container_#", n));
        for (int n = 1; n <= 6; ++n)
            v.push_back(Numbered("Ship/ship_0#", n));
        return v;
    }();
    return names;
}

TEST_F(PortContent, EveryTemplateLoadsBuildsAndRunsWithoutALogLine) {
    // The capture has to exist before the first template loads, or lines logged during loading
    // would be missed. Lines of each level count as failures here, while the clip test below
    // counts only warnings and errors.
    qs::LogCapture cap;
    for (const std::string& name : AllTemplates())
        EXPECT_NE(Make(name), nullptr) << name;
    // Two seconds of frames pose every clip's nodes (a path that leads nowhere is logged) and run the
    // effects.
    for (int i = 0; i < 120; ++i)
        qs::PlayerLoop::Frame(1.0f / 60);
    for (const qs::LogLine& line : cap.Lines())
        ADD_FAILURE() << line.text;
}

// LoadTemplate reads a template straight from its text; every template of the game must come out as
// the one parsed from its JSON.
TEST_F(PortContent, EveryTemplateReadsAsItsParsedJson) {
    int templates = 0;
    for (const char* folder : {"Prefab", "ui"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(QS_CONTENT_DIR) / folder)) {
            if (entry.path().extension() != ".json") continue;
            // Turns a file into the path the loader expects: Prefab/Crane/Crane_1.json below the
            // content root becomes "Prefab/Crane/Crane_1". generic_string keeps forward slashes on
            // Windows too.
            std::string path = std::filesystem::relative(entry.path(), QS_CONTENT_DIR).replace_extension().generic_string();
            qs::TemplateLoad read = qs::LoadTemplate(path);
            ASSERT_EQ(read.status, qs::TemplateStatus::Ok) << path << ": " << read.error;
            std::ifstream in(entry.path());
            qs::TemplateLoad parsed = qs::ParseTemplate(nlohmann::json::parse(in), path);
            ASSERT_EQ(parsed.status, qs::TemplateStatus::Ok) << path << ": " << parsed.error;
            // The node comparison below starts at the root and leaves the path out, so it is
            // checked on its own.
            EXPECT_EQ(read.value->resourcePath, path);
            EXPECT_TRUE(SameTemplateNode(read.value->root, parsed.value->root)) << path;
            ++templates;
        }
    }
    EXPECT_GT(templates, 40);
}

TEST_F(PortContent, CraneClipsAndControllerLoadThroughTheGameLoaders) {
    qs::LogCapture cap;
    for (int n = 1; n <= 9; ++n) {
        for (const char* kind : {"Get", "Put"}) {
            const std::string name = Numbered("crane_0#_", n) + kind;
            std::shared_ptr<qs::Clip> clip = AssetMgr::Instance().GetAnimClip("AnimationClip", name);
            ASSERT_NE(clip, nullptr) << name;
            EXPECT_EQ(clip->name, name);
            // The game adds its events at 0.2 s and 1.8 s, and only to clips that carry none.
            EXPECT_GE(clip->length, 1.8f) << name;
            EXPECT_EQ(clip->EventCount(), 0u) << name;
            EXPECT_FALSE(clip->loop) << name;
        }
    }
    std::shared_ptr<qs::Controller> c = qs::AnimationLibrary::LoadController("Crane");
    ASSERT_NE(c, nullptr);
    const int canPut = c->FindParameter("CanPut");
    ASSERT_GE(canPut, 0);
    EXPECT_EQ(c->parameters[canPut].type, qs::ParameterType::Bool);
    // CanPut has to start out false, or a new crane could leave Get for Put with no ship in reach.
    EXPECT_FALSE(c->parameters[canPut].defaultValue.b);
    ASSERT_GE(c->FindState("Get"), 0);
    ASSERT_GE(c->FindState("Put"), 0);
    EXPECT_EQ(c->states[c->FindState("Get")].clipName, "crane_01_Get");
    EXPECT_EQ(c->states[c->FindState("Put")].clipName, "crane_01_Put");
    EXPECT_EQ(c->defaultState, c->FindState("Get"));
    EXPECT_EQ(cap.CountLevel(qs::LogLevel::Warning) + cap.CountLevel(qs::LogLevel::Error), 0);
}

TEST_F(PortContent, TheCraneControllerRepeatsGetUntilItMayPutAndGetsAgainAfterAPut) {
    GameObject* crane = Make("Crane/Crane_1");
    auto* player = crane->GetComponentInChildren<qs::AnimationPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->currentStateName(), "Get");
    const float getLength = player->currentClip()->length;

    // Steps 0.1 s past the end. The overshoot has to carry into the repeat: normalized time times
    // the length gives seconds again, which must be 0.1.
    player->Step(getLength + 0.1f);
    EXPECT_EQ(player->currentStateName(), "Get");
    EXPECT_NEAR(player->normalizedTime() * getLength, 0.1f, 1e-3f) << "Get restarts when no ship is in reach";

    // Play stands 0.1 s into Get, so one more length of Get is enough to pass its end, where
    // CanPut now decides for Put.
    player->SetBool("CanPut", true);
    player->Step(getLength);
    ASSERT_EQ(player->currentStateName(), "Put");
    // Cleared before Put ends, so that the return to Get is shown not to depend on the flag.
    player->SetBool("CanPut", false);
    player->Step(player->currentClip()->length);
    EXPECT_EQ(player->currentStateName(), "Get");
}

TEST_F(PortContent, EveryCraneHasTheNodesTheCraneViewUses) {
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        GameObject* crane = Make(Numbered("Crane/Crane_#", n));
        ASSERT_NE(crane, nullptr);
        EXPECT_EQ(crane->name(), Numbered("Crane_#", n));
        auto* proxy = crane->GetComponent<GetObjectProxy>();
        ASSERT_NE(proxy, nullptr);
        GameObject* box = proxy->object1();
        ASSERT_NE(box, nullptr) << proxy->object1Path;
        // The box must hang somewhere below the crane, or it would stay behind when the crane is
        // placed and turned.
        EXPECT_TRUE(box->transform().IsChildOf(crane->transform()));

        auto* player = crane->GetComponentInChildren<qs::AnimationPlayer>();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(player->controller(), nullptr);
        EXPECT_EQ(player->controller()->name, "Crane");

        Transform& stock = Node(crane, "Containers");
        ASSERT_EQ(stock.childCount(), 3);
        // The stock places are ordered from the bottom up, each exactly one container step above
        // the last with no sideways shift. The clip test relies on this when it takes child 2 for
        // the top.
        for (int i = 1; i < 3; ++i) {
            Vec3 d = stock.GetChild(i)->position() - stock.GetChild(i - 1)->position();
            EXPECT_NEAR(d.y, STACK_STEP, 1e-4f) << "stock place " << i << " sits on the one below";
            EXPECT_NEAR(std::hypot(d.x, d.z), 0, 1e-4f);
        }
        EXPECT_EQ(Node(crane, "Get").childCount(), 2);
    }
}

TEST_F(PortContent, CraneClipsLiftFromTheStockAndReachTheLaneOnBothSides) {
    // The box comes down over the lane wherever a ship stands, so it must clear every ship's top.
    float tallestShip = -1e9f;
    // Only the heights are used, so the x of 300 has no bearing on the result. The ships are
    // measured at SHIP_Y, as they sail, which makes the tops comparable with the box's world
    // height.
    for (int m = 1; m <= 6; ++m)
        for (const ShapeBox& s : ShapesOf(*PlaceShip(m, 300)))
            tallestShip = std::max(tallestShip, s.bounds.max.y);
    for (int n = 1; n <= 9; ++n) {
        for (float side : {-1.0f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << "level " << n << ", side " << side);
            GameObject* crane = PlaceCrane(n, {-40, 0, side * 15});
            Transform& box = crane->GetComponent<GetObjectProxy>()->object1()->transform();
            Vec3 stockTop = Node(crane, "Containers").GetChild(2)->position();

            // When CraneTryGet fires the box waits just over the top of a full stock.
            Pose(crane, "Get", 1.8f);
            // The box has to be straight above the stock, between 1.6 and 2.6 over the top place:
            // at least a container step, so that it clears a container lying there, and at most
            // one unit more.
            EXPECT_NEAR(box.position().x, stockTop.x, 0.05f);
            EXPECT_NEAR(box.position().z, stockTop.z, 0.05f);
            EXPECT_GE(box.position().y, stockTop.y + STACK_STEP);
            EXPECT_LE(box.position().y, stockTop.y + STACK_STEP + 1.0f);

            // When CranePutOver fires the box hangs low over the lane, just clear of the ships.
            Pose(crane, "Put", 1.8f);
            EXPECT_NEAR(box.position().x, -40, 0.05f);
            // The crane stands 15 units from the lane's middle, so being within 1 of z = 0 shows
            // that the box has swung all the way across, from either side.
            EXPECT_LT(std::fabs(box.position().z), 1.0f);
            EXPECT_LT(box.position().y, 2.0f);
            EXPECT_GT(box.position().y, tallestShip);
        }
    }
}

TEST_F(PortContent, CraneClipsStartAndEndInOnePoseSoTheyFollowEachOtherWithoutAJump) {
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        GameObject* crane = Make(Numbered("Crane/Crane_#", n));
        Transform& box = crane->GetComponent<GetObjectProxy>()->object1()->transform();
        auto* player = crane->GetComponent<qs::AnimationPlayer>();
        std::vector<Vec3> poses;
        for (const char* state : {"Get", "Put"}) {
            // Takes the first and last pose of both clips, four in all, and holds each against the
            // first. Get may follow Get or Put, and Put follows Get, so all the ends must meet in
            // a single pose.
            for (float t : {0.0f, StateLength(player, state)}) {
                Pose(crane, state, t);
                poses.push_back(box.position());
            }
        }
        for (size_t i = 1; i < poses.size(); ++i)
            EXPECT_TRUE(qs::NearlyEqual(poses[i], poses[0], 1e-3f)) << i;
    }
}

TEST_F(PortContent, CranesKeepOutOfTheirTrucksDrive) {
    for (int n = 1; n <= 9; ++n) {
        for (float side : {-1.0f, 1.0f}) {
            Vec3 place{-55, 0, side * 15};
            GameObject* crane = PlaceCrane(n, place);
            for (const ShapeBox& s : ShapesOf(*crane))
                EXPECT_FALSE(s.bounds.Overlaps(TruckDrive(place)))
                    << PathOf(s.shape->transform()) << " stands in the truck's way, level " << n;
            // Clears the crane away before the next one is made. The boxes above point into the
            // scene, so none of them may be used after this.
            qs::Scene::ResetCurrent();
        }
    }
}

TEST_F(PortContent, WorldsHaveTheirRootsAndFourteenCranePlacesInPairsAlongTheLane) {
    for (int w = 0; w < 2; ++w) {
        SCOPED_TRACE(w);
        GameObject* world = Make(Numbered("World/World_#", w));
        ASSERT_NE(world, nullptr);
        for (const char* root : {"ShipRoot", "CraneRoot", "OtherRoot"}) {
            Transform& t = Node(world, root);
            // With the roots at the origin and unturned, hanging an object below one neither
            // shifts nor turns it.
            EXPECT_TRUE(qs::NearlyEqual(t.position(), {}, 1e-5f)) << root;
            EXPECT_TRUE(qs::NearlyEqual(t.eulerAngles(), {}, 1e-3f)) << root;
        }
        std::vector<Vec3> places = CranePlaces(world);
        ASSERT_EQ(places.size(), 14u);
        for (size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ(places[i].z > 0, i % 2 == 1)
                << "even places on the -z side, odd ones on the +z side: " << i;
            // The camera slides only between these limits, so a place beyond them could never be
            // brought to the middle of the view.
            EXPECT_GE(places[i].x, CAMERA_MIN_X) << i;
            EXPECT_LE(places[i].x, CAMERA_MAX_X) << i;
            EXPECT_NEAR(places[i].y, 0, 1e-5f) << i;
        }
        EXPECT_EQ(Node(world, "WorkerSpots").childCount(), 8);
    }
}

TEST_F(PortContent, EveryTruckDrivesOnClearQuayAndWorkersStandAwayFromTheDrives) {
    for (int w = 0; w < 2; ++w) {
        SCOPED_TRACE(w);
        GameObject* world = Make(Numbered("World/World_#", w));
        std::vector<ShapeBox> shapes = ShapesOf(*world);
        std::vector<Vec3> places = CranePlaces(world);
        for (const Vec3& p : places) {
            Bounds drive = TruckDrive(p);
            for (const ShapeBox& s : shapes)
                EXPECT_FALSE(s.bounds.Overlaps(drive))
                    << PathOf(s.shape->transform()) << " blocks the truck of " << p.x << ", " << p.z;
            // Samples the ground at both edges and the middle of the drive, one unit apart along
            // z. For a place at z = 15 that is 13 rows from 24.9 to 36.9, or 39 points.
            for (float z = drive.min.z; z <= drive.max.z; z += 1.0f)
                for (float x : {drive.min.x, p.x, drive.max.x})
                    EXPECT_TRUE(OnQuay(shapes, x, z)) << "no quay under " << x << ", " << z;
        }
        Transform& spots = Node(world, "WorkerSpots");
        for (int i = 0; i < spots.childCount(); ++i) {
            Vec3 s = spots.GetChild(i)->position();
            EXPECT_TRUE(OnQuay(shapes, s.x, s.z)) << "spot " << i;
            // The room a worker needs: 1.2 units square and up to 1.5 high, lifted 0.05 so that
            // the quay underneath does not count as taking the spot.
            Bounds around;
            around.Add({s.x - 0.6f, 0.05f, s.z - 0.6f});
            around.Add({s.x + 0.6f, 1.5f, s.z + 0.6f});
            for (const Vec3& p : places)
                EXPECT_FALSE(TruckDrive(p).Overlaps(around)) << "spot " << i;
            for (const ShapeBox& sh : shapes)
                EXPECT_FALSE(sh.bounds.Overlaps(around))
                    << "spot " << i << " is taken by " << PathOf(sh.shape->transform());
        }
    }
}

TEST_F(PortContent, NothingButWaterLiesInTheShipLane) {
    // The lane runs 30 units beyond the points where ships appear and leave, x from -210 to 150,
    // and 5.5 to each side. It starts 0.01 above the water so that the sea itself does not count
    // as standing in it.
    Bounds lane;
    lane.Add({SHIP_LEAVE_X - 30, SEA_LEVEL + 0.01f, -5.5f});
    lane.Add({SHIP_BIRTH_X + 30, 12, 5.5f});
    for (const char* name : {"Env", "World/World_0", "World/World_1"}) {
        GameObject* go = Make(name);
        for (const ShapeBox& s : ShapesOf(*go))
            EXPECT_FALSE(s.bounds.Overlaps(lane)) << PathOf(s.shape->transform()) << " stands in the lane";
    }
    GameObject* env = Make("Env");
    Transform& sea = Node(env, "Sea");
    auto* water = sea.gameObject().GetComponent<qs::Shape>();
    ASSERT_NE(water, nullptr);
    Bounds b = WorldBounds(*water);
    EXPECT_NEAR(b.max.y, SEA_LEVEL, 1e-3f);
    // The water must reach 10 units further than the lane box at either end, from x = -220 to 160.
    EXPECT_TRUE(b.ContainsXZ(SHIP_LEAVE_X - 40, 0) && b.ContainsXZ(SHIP_BIRTH_X + 40, 0));
}

TEST_F(PortContent, ShipsTurnedByTheGameLeadWithTheBowAndOfferTheirLengthToTheCranes) {
    for (int m = 1; m <= 6; ++m) {
        SCOPED_TRACE(m);
        GameObject* ship = PlaceShip(m, 0);
        ASSERT_NE(ship, nullptr);
        EXPECT_EQ(ship->name(), Numbered("ship_0#", m));
        // The ship has its bow towards -x, so the "Up" markers have the smaller x and the "Down"
        // ones the larger. The put range must lie within the ship's range and cover more than 60%
        // of it.
        const float front = X(ship, "ShipRangeUp"), rear = X(ship, "ShipRangeDown");
        const float putUp = X(ship, "PutRangeUp"), putDown = X(ship, "PutRangeDown");
        EXPECT_LT(front, rear) << "ships sail towards -x, bow first";
        EXPECT_LT(putUp, putDown);
        EXPECT_GE(putUp, front);
        EXPECT_LE(putDown, rear);
        EXPECT_GT(putDown - putUp, 0.6f * (rear - front)) << "most of the ship takes containers";

        Transform& slots = Node(ship, "ship/Container");
        ASSERT_GE(slots.childCount(), 4);
        float hullBottom = 1e9f;
        for (const ShapeBox& s : ShapesOf(*ship))
            hullBottom = std::min(hullBottom, s.bounds.min.y);
        EXPECT_LT(hullBottom, SEA_LEVEL) << "the hull sits in the water";
        for (int i = 0; i < slots.childCount(); ++i) {
            Vec3 a = slots.GetChild(i)->position();
            EXPECT_GT(a.y, SEA_LEVEL + 0.5f) << "slot " << i << " is on deck";
            EXPECT_GT(a.x, front) << i;
            EXPECT_LT(a.x, rear) << i;
            EXPECT_LT(std::fabs(a.z), 5.0f) << i;
            // Compares each pair of slots once. Being apart along one axis is enough: 3 units in x
            // or 1.5 in z. Slots 2 apart in x and 1 in z would have their containers cut into each
            // other.
            for (int j = 0; j < i; ++j) {
                Vec3 b = slots.GetChild(j)->position();
                EXPECT_TRUE(std::fabs(a.x - b.x) >= CONTAINER_LENGTH ||
                            std::fabs(a.z - b.z) >= CONTAINER_WIDTH)
                    << "stacks on slots " << j << " and " << i << " overlap";
            }
        }
    }
}

TEST_F(PortContent, EveryShipPassesUnderEveryCranePlace) {
    GameObject* world = Make("World/World_0");
    std::vector<Vec3> places = CranePlaces(world);
    for (int m = 1; m <= 6; ++m) {
        GameObject* ship = PlaceShip(m, 0);
        for (const Vec3& p : places) {
            // Sail the ship down the lane and count how long the place lies in its put range.
            float inRange = 0;
            // Steps of half a unit, each adding 0.5 when the place lies between the put markers.
            // The 8 asked for below means at least 16 positions, so a ship's put range must be
            // about 8 units long.
            for (float x = SHIP_BIRTH_X; x >= SHIP_LEAVE_X; x -= 0.5f) {
                ship->transform().SetPosition({x, SHIP_Y, 0});
                if (X(ship, "PutRangeUp") <= p.x && p.x <= X(ship, "PutRangeDown")) inRange += 0.5f;
            }
            EXPECT_GE(inRange, 8.0f) << "ship " << m << " at crane place x " << p.x;
        }
    }
}

TEST_F(PortContent, TheTruckCarriesItsLoadInFront) {
    // The truck stays at the origin unturned, so its world box can be held directly against the
    // constants TruckDrive is built from. A larger truck needs larger constants, or the
    // clear-drive tests would check too little room.
    GameObject* truck = Make("Item/forklift");
    ASSERT_NE(truck, nullptr);
    Transform& bed = Node(truck, "Container");
    EXPECT_GT(bed.localPosition().z, 0) << "the load rides at the front, local +z";
    // Half the container's width is added because its long side lies across the truck: the bed's
    // centre must stay below z = 2.35 for the load to end within 3.1.
    EXPECT_LT(bed.localPosition().z + CONTAINER_WIDTH / 2, TRUCK_FRONT);
    for (const ShapeBox& s : ShapesOf(*truck)) {
        EXPECT_LE(std::max(-s.bounds.min.x, s.bounds.max.x), TRUCK_HALF_WIDTH)
            << PathOf(s.shape->transform());
        EXPECT_LE(s.bounds.max.z, TRUCK_FRONT) << PathOf(s.shape->transform());
        EXPECT_GE(s.bounds.min.z, -TRUCK_BACK) << PathOf(s.shape->transform());
        EXPECT_LE(s.bounds.max.y, TRUCK_HEIGHT) << PathOf(s.shape->transform());
    }
}

TEST_F(PortContent, TheIncomeTextRisesStraightUpAndShrinksAwayInOneAndAHalfSeconds) {
    GameObject* item = Make("Item/Energy_text");
    ASSERT_NE(item, nullptr);
    // As the game shows it: turned to the fixed angle.
    item->transform().SetEulerAngles({50, 110, 5});
    Transform& text = Node(item, "Energy_text");
    ASSERT_NE(text.gameObject().GetComponent<qs::Text3D>(), nullptr);
    auto* player = item->GetComponent<qs::AnimationPlayer>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->currentClip(), nullptr);
    EXPECT_NEAR(player->currentClip()->length, 1.5f, 1e-4f);

    // Poses the first frame before the start is read, as the text might otherwise still be where
    // the template put it.
    player->Step(0);
    Vec3 start = text.position();
    // Stops just short of the 1.5 s end, so the text is measured near its highest and smallest
    // while the clip is still playing.
    player->Step(1.45f);
    Vec3 rise = text.position() - start;
    EXPECT_GT(rise.y, 1.5f);
    EXPECT_LT(std::hypot(rise.x, rise.z), 0.05f);
    EXPECT_LT(text.lossyScale().x, 0.2f);
}

TEST_F(PortContent, TheFlyingCoinIsAScreenElementWithTheCoinSprite) {
    GameObject* coin = Make("Particle/FxFly");
    ASSERT_NE(coin, nullptr);
    auto* rect = qs::RectTransform::Of(*coin);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->sizeDelta().x, 80);
    EXPECT_EQ(rect->sizeDelta().y, 80);
    auto* image = Node(coin, "imgIcon").gameObject().GetComponent<qs::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->raycastTarget);
    // Loads the sprite by the very names the image holds, so renaming the atlas or the sprite
    // without changing the template fails here.
    qs::SpritePtr sprite = LocalAssetMgr::Instance().Load_UISprite(image->spriteAtlas, image->spriteName);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->width, 128);
    EXPECT_EQ(sprite->height, 128);
}

TEST_F(PortContent, CraneEffectsRiseAboveTheQuayWhenTurnedAsTheGameTurnsThem) {
    for (const char* name : {"Particle/fx_ADMoney", "Particle/fx_ADSpeed"}) {
        SCOPED_TRACE(name);
        GameObject* effect = Make(name);
        // This turn points the effect's local +z straight up in world space, so particles sent out
        // along +z rise from the quay.
        effect->transform().SetEulerAngles({-90, 0, 0});
        auto* fx = effect->GetComponent<qs::ParticleEffect>();
        ASSERT_NE(fx, nullptr);
        EXPECT_TRUE(fx->settings().loop);
        // One second of frames, after which a looping effect must have built up more than 10
        // particles, with over half of them above y = 0.
        for (int i = 0; i < 60; ++i)
            qs::PlayerLoop::Frame(1.0f / 60);
        ASSERT_GT(fx->ParticleCount(), 10);
        int above = 0;
        for (const qs::Particle& p : fx->Particles())
            above += p.position.y > 0;
        EXPECT_GT(above, fx->ParticleCount() / 2);
    }
}

TEST_F(PortContent, SmokePuffsAreOverBeforeTheGameTakesThemBack) {
    for (const char* name : {"Particle/fx_SmokeAdd", "Particle/fx_SmokeMerge"}) {
        SCOPED_TRACE(name);
        GameObject* effect = Make(name);
        effect->transform().SetEulerAngles({-90, 0, 0});
        auto* fx = effect->GetComponent<qs::ParticleEffect>();
        ASSERT_NE(fx, nullptr);
        // The puff has to come out at once: a single frame must already give more than 10
        // particles.
        qs::PlayerLoop::Frame(1.0f / 60);
        EXPECT_GT(fx->ParticleCount(), 10);
        // The game plays them for 3 s.
        for (int i = 0; i < 175; ++i)
            qs::PlayerLoop::Frame(1.0f / 60);
        EXPECT_FALSE(fx->IsAlive());
    }
}

TEST_F(PortContent, TheStartingViewShowsTheFirstCranePairTheirTrucksAndTheLane) {
    nlohmann::json scene;
    std::string error;
    ASSERT_EQ(qs::Content::LoadJson("Scene/Launch", scene, error), qs::Content::JsonStatus::Ok) << error;
    // Picks just the camera's node out of the launch scene and builds it as a template of its own,
    // so the view is tested without the rest of that scene.
    auto node = std::find_if(scene["roots"].begin(), scene["roots"].end(),
                             [](const nlohmann::json& r) { return r.value("name", "") == "Main Camera"; });
    ASSERT_NE(node, scene["roots"].end());
    qs::TemplateLoad load = qs::ParseTemplate(*node, "Scene/Launch");
    ASSERT_EQ(load.status, qs::TemplateStatus::Ok) << load.error;
    auto* camera = qs::Instantiate(load.value, nullptr)->GetComponent<qs::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    const float x = camera->transform().position().x;
    EXPECT_GE(x, CAMERA_MIN_X);
    EXPECT_LE(x, CAMERA_MAX_X);

    // The screen size is shared with the tests that follow, so it is kept here and put back on the
    // last line. Until then use only EXPECT_ checks: a failing ASSERT_ would return early and
    // leave the size changed.
    const int oldW = qs::Screen::width, oldH = qs::Screen::height;
    qs::Screen::width = 540, qs::Screen::height = 960;
    std::vector<Vec3> places = CranePlaces(Make("World/World_0"));
    EXPECT_NEAR(places[0].x, x, 1e-3f) << "the view starts at the first crane pair";
    // Seven points in all: both crane places, the water in mid-lane, and for each place the back
    // end of its parked truck, 22.4 units behind it, and a point 22 units above it.
    std::vector<Vec3> seen = {places[0], places[1], {x, SEA_LEVEL, 0}};
    for (int i : {0, 1}) {
        float side = places[i].z > 0 ? 1.0f : -1.0f;
        seen.push_back(places[i] + Vec3{0, 0, side * (TRUCK_PARK + TRUCK_BACK)});
        seen.push_back(places[i] + Vec3{0, 22, 0});
    }
    for (const Vec3& p : seen) {
        Vec3 s = camera->WorldToScreenPoint(p);
        // A point behind the camera could still come out with screen coordinates inside the
        // limits, so its depth is checked as well. The limits are 54 to 486 across and 96 to 940.8
        // in height.
        EXPECT_GT(s.z, 0);
        EXPECT_GT(s.x, 0.1f * 540) << p.x << ", " << p.y << ", " << p.z;
        EXPECT_LT(s.x, 0.9f * 540) << p.x << ", " << p.y << ", " << p.z;
        EXPECT_GT(s.y, 0.1f * 960) << p.x << ", " << p.y << ", " << p.z;
        EXPECT_LT(s.y, 0.98f * 960) << p.x << ", " << p.y << ", " << p.z;
    }
    qs::Screen::width = oldW, qs::Screen::height = oldH;
}

} // namespace
