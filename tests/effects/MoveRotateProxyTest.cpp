// Turning toward a heading: the short way round, across ±180 when that is shorter, at degrees a
// second of game time, stopping on the heading.

#include "effects/MoveRotateProxy.h"

#include "effects/GameSceneTest.h"
#include "engine/scene/GameObject.h"

#include <cmath>
#include <vector>

namespace {

using namespace gametest;

class MoveRotate : public GameSceneTest {
protected:
    // A frame of `dt`, then the owner's turn.
    static void Step(MoveRotateProxy& p, float dt) {
        Frames(1, dt);
        p.Rotate();
    }
    // The object's world yaw in (-180, 180].
    static float Yaw(const qs::GameObject& go) {
        const float y = go.transform().eulerAngles().y;
        return y > 180 ? y - 360 : y;
    }
    static qs::Vec3 Heading(float yawDegrees) {
        return {std::sin(yawDegrees * qs::DEG2RAD), 0, std::cos(yawDegrees * qs::DEG2RAD)};
    }
};

} // namespace

TEST_F(MoveRotate, TurnsTheShortWayAndStopsOnTheHeading) {
    struct Case {
        float from, to;
        // The yaw after each frame of 0.1 s at 40 degrees a second.
        std::vector<float> yaws;
    };
    const Case cases[] = {
        {170, -170, {174, 178, -178, -174, -170, -170}}, // up through 180
        {-170, 170, {-174, -178, 178, 174, 170, 170}},   // down through -180
        {10, 25, {14, 18, 22, 25, 25}},                  // no crossing: stops on it
        {30, -5, {26, 22, 18, 14, 10, 6, 2, -2, -5}},    // down through 0
        {-90, 90, {-94, -98}},                           // half a turn from the yaw as read (270): down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        qs::GameObject* go = qs::GameObject::Create("Boat");
        go->transform().SetEulerAngles({0, c.from, 0});
        auto* turn = go->AddComponent<MoveRotateProxy>();
        turn->Init(40);
        turn->SetDirRotate(Heading(c.to) * 3);
        EXPECT_NEAR(turn->endAngleY, c.to, 1e-3f);
        for (float want : c.yaws) {
            Step(*turn, 0.1f);
            EXPECT_NEAR(turn->curAngleY, want, 1e-3f);
            EXPECT_NEAR(Yaw(*go), want, 1e-2f);
        }
        qs::GameObject::Destroy(go);
    }
}

TEST_F(MoveRotate, StartsFromTheWorldYawAndFacesATargetFromItsPosition) {
    qs::GameObject* parent = qs::GameObject::Create("Deck");
    parent->transform().SetEulerAngles({0, 30, 0});
    qs::GameObject* go = qs::GameObject::Create("Crane", &parent->transform());
    go->transform().SetLocalEulerAngles({0, 20, 0});
    go->transform().SetPosition({5, 0, -2});
    auto* turn = go->AddComponent<MoveRotateProxy>();
    turn->Init(1000);
    EXPECT_NEAR(turn->curAngleY, 50, 1e-3f);
    EXPECT_NEAR(turn->endAngleY, 50, 1e-3f);
    EXPECT_EQ(turn->angleSpeed, 1000);
    // A target straight to the -x side of the crane is at yaw -90, whatever lies between them.
    turn->SetTargetRotate({-10, 7, -2});
    EXPECT_NEAR(turn->endAngleY, -90, 1e-3f);
    Step(*turn, 0.5f);
    EXPECT_NEAR(Yaw(*go), -90, 1e-2f) << "a fast turn stops on the heading, not past it";
    EXPECT_NEAR(turn->curAngle.y, -90, 1e-3f);
}

TEST_F(MoveRotate, TurnsByGameTimeAndLeavesTheObjectAloneOnceThere) {
    qs::GameObject* go = qs::GameObject::Create("Boat");
    auto* turn = go->AddComponent<MoveRotateProxy>();
    turn->Init(90);
    turn->SetDirRotate(Heading(45));
    qs::Time::timeScale = 0.5f;
    Step(*turn, 0.2f);
    EXPECT_NEAR(turn->curAngleY, 9, 1e-3f) << "half the game time, half the turn";
    qs::Time::timeScale = 1;
    for (int i = 0; i < 10; ++i)
        Step(*turn, 0.2f);
    ASSERT_NEAR(turn->curAngleY, 45, 1e-3f);
    // On its heading Rotate does nothing, so the object keeps a tilt someone else gave it.
    go->transform().SetEulerAngles({10, 45, 0});
    Step(*turn, 0.2f);
    EXPECT_NEAR(go->transform().eulerAngles().x, 10, 1e-2f);
}

TEST_F(MoveRotate, ContentSetsItsSpeed) {
    MoveRotateProxy turn;
    EXPECT_EQ(turn.angleSpeed, 5);
    std::string error;
    EXPECT_TRUE(turn.LoadFields({{"angleSpeed", 120}}, error)) << error;
    EXPECT_EQ(turn.angleSpeed, 120);
    EXPECT_FALSE(turn.LoadFields({{"angleSpeed", -1}}, error));
    EXPECT_NE(error.find("angleSpeed"), std::string::npos) << error;
}
