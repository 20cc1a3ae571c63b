/*
 * Checks that stepping a player writes its clip's curves onto the objects below it. The fixture
 * plays one clip that moves, turns, scales and activates nodes of a small hierarchy, and each test
 * steps the player and then reads the transforms back. Paths that lead nowhere and nodes replaced
 * between steps are covered too.
 */
#include "AnimTestKit.h"
#include "engine/core/Log.h"

using namespace qs;
using namespace animtest;
using nlohmann::json;

namespace {

class AnimSampling : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        // Paths are relative to the player's object, and the empty path is that object itself. Two
        // curves share the missing path, so a warning given per curve would show up as a count of
        // two.
        AddClip(json::parse(R"({"name": "Swing", "length": 1, "curves": [
            {"path": "Jib", "property": "position",
             "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [2, 0, 0]}]},
            {"path": "Jib/Hook", "property": "rotation",
             "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 360, 0]}]},
            {"path": "", "property": "scale",
             "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [3, 3, 3]}]},
            {"path": "Jib/Hook/Box", "property": "active",
             "keys": [{"time": 0, "value": false}, {"time": 0.5, "value": true}]},
            {"path": "Jib/Missing", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]},
            {"path": "Jib/Missing", "property": "scale", "keys": [{"time": 0, "value": [1, 1, 1]}]}
        ]})"));
        rig = MakeRig(OneState("Swing"));
        // The nodes are added after the rig is made, so the player has to find them when it poses
        // them.
        jib = GameObject::Create("Jib", &rig.go->transform());
        hook = GameObject::Create("Hook", &jib->transform());
        box = GameObject::Create("Box", &hook->transform());
    }

    Rig rig;
    GameObject *jib = nullptr, *hook = nullptr, *box = nullptr;
};

} // namespace

TEST_F(AnimSampling, PosesTheNodesAtTheirPathsAfterEachStep) {
    LogCapture log;
    struct Case {
        float dt;
        float jibX;
        Vec3 hookForward; // a yaw of 360 degrees over the clip turns the hook all the way round
        float scale;
        bool boxActive;
    };
    // The steps add up to 0.25, 0.75 and 5.75 s. At 0.75 the jib is at 2 * 0.75 = 1.5, the scale
    // is 1 + 2 * 0.75 = 2.5 and the yaw is 270 degrees, which points forward to -x. The last step
    // runs past the end of a clip that does not loop, so the final keys hold.
    const Case cases[] = {
        {0.25f, 0.5f, {1, 0, 0}, 1.5f, false},
        {0.5f, 1.5f, {-1, 0, 0}, 2.5f, true},
        {5.0f, 2.0f, {0, 0, 1}, 3.0f, true},
    };
    for (const Case& c : cases) {
        rig.player->Step(c.dt);
        EXPECT_TRUE(NearlyEqual(jib->transform().localPosition(), {c.jibX, 0, 0})) << c.dt;
        EXPECT_TRUE(NearlyEqual(hook->transform().localRotation() * Vec3::Forward(), c.hookForward)) << c.dt;
        EXPECT_TRUE(NearlyEqual(rig.go->transform().localScale(), {c.scale, c.scale, c.scale})) << c.dt;
        EXPECT_EQ(box->activeSelf(), c.boxActive) << c.dt;
    }
    // One line for the missing path, however many steps and curves meet it.
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "Crane: clip 'Swing' animates 'Jib/Missing', which does not exist"), 1);
    // Counts warnings of any text, so no other path may have been complained about.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
}

TEST_F(AnimSampling, ANodeThatWasDestroyedIsFoundAgain) {
    rig.player->Step(0.25f);
    GameObject::Destroy(jib);
    // Same name and parent but a new object: a node remembered from the first step must not be
    // used again.
    GameObject* newJib = GameObject::Create("Jib", &rig.go->transform());
    rig.player->Step(0.25f);
    // Two steps reach 0.5 s, half way from 0 to 2.
    EXPECT_TRUE(NearlyEqual(newJib->transform().localPosition(), {1, 0, 0}));
}
