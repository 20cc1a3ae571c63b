// The self-running motions content attaches to objects: a blinking text, a bob, a pulse, a turn.

#include "effects/FlickerProxy.h"
#include "effects/FloatProxy.h"
#include "effects/GameSceneTest.h"
#include "effects/RotateProxy.h"
#include "effects/ScaleProxy.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace {

using namespace gametest;

constexpr float DT = 0.05f;

class Motions : public GameSceneTest {};

} // namespace

TEST_F(Motions, TheTextBlinksByTheSineOfOneAndAHalfTimesGameTime) {
    qs::GameObject* go = qs::GameObject::Create("Hint");
    auto* text = go->AddComponent<qs::Text>();
    go->AddComponent<FlickerProxy>();
    Frames(20, DT);
    // Twenty frames of 0.05 s make 1 s, so the alpha is |sin 1.5|, about 0.997. The absolute value
    // keeps it from going negative in the second half of the sine's period.
    EXPECT_NEAR(text->alpha(), std::fabs(std::sin(20 * DT * 1.5f)), 1e-4f);
    go->SetActive(false);
    go->SetActive(true);
    // One frame after the restart gives sin 0.075, about 0.075. A clock that ran on from 1.05 s
    // would give nearly 1, so the two cannot be confused.
    Frames(1, DT);
    EXPECT_NEAR(text->alpha(), std::fabs(std::sin(DT * 1.5f)), 1e-4f) << "the clock restarts when enabled";
}

TEST_F(Motions, TheBobThePulseAndTheTurnFollowTheirClocks) {
    qs::GameObject* bob = qs::GameObject::Create("Bob");
    bob->transform().SetLocalPosition({1, 2, 3});
    auto* fl = bob->AddComponent<FloatProxy>();
    fl->FloatMul = 0.5f;
    fl->FloatSpeed = 2;
    qs::GameObject* pulse = qs::GameObject::Create("Pulse");
    auto* sc = pulse->AddComponent<ScaleProxy>();
    sc->MinScale = 0.5f;
    sc->MaxScale = 1.5f;
    sc->Speed = 4;
    qs::GameObject* turn = qs::GameObject::Create("Turn");
    turn->AddComponent<RotateProxy>()->speed = {0, 90, 0};
    Frames(10, DT);
    // At 0.5 s the bob is at 2 + 0.5 sin 2t = 2.42, the pulse at 1.45 and the turn at 45 degrees.
    // The pulse's sine is shifted to 0..1 and needs no factor here, because its range from 0.5 to
    // 1.5 is 1 wide.
    const float t = 10 * DT;
    // The bob reads its start before its first step, so it swings about its placed height.
    const qs::Vec3 p = bob->transform().localPosition();
    EXPECT_NEAR(p.y, 2 + std::sin(t * 2) * 0.5f, 1e-4f);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.z, 3);
    EXPECT_NEAR(pulse->transform().localScale().x, 0.5f + (std::sin(t * 4) + 1) / 2, 1e-4f);
    EXPECT_NEAR(qs::ToEuler(turn->transform().localRotation()).y, 90 * t, 1e-2f);
}

TEST_F(Motions, ContentSetsTheirNumbersAndIsChecked) {
    // Loading only fills fields, so the proxies in this test need no object.
    FloatProxy fl;
    std::string error;
    EXPECT_TRUE(fl.LoadFields({{"FloatMul", 0.3}, {"FloatSpeed", 1.5}}, error)) << error;
    EXPECT_FLOAT_EQ(fl.FloatMul, 0.3f);
    ScaleProxy sc;
    // Text where a number belongs makes the load fail, and the message must name the field so that
    // the content can be corrected.
    EXPECT_FALSE(sc.LoadFields({{"MinScale", "big"}}, error));
    EXPECT_NE(error.find("MinScale"), std::string::npos) << error;
    RotateProxy rot;
    EXPECT_TRUE(rot.LoadFields({{"speed", {0, 0, 45}}}, error)) << error;
    EXPECT_EQ(rot.speed, (qs::Vec3{0, 0, 45}));
}
