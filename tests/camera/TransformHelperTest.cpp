// Conversions between the screen, the normal canvas and the world, the ground-plane distance, turning
// about a centre, and the squash-and-stretch pop-in.

#include "camera/TransformHelper.h"

#include "effects/GameSceneTest.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"

#include <cmath>

namespace {

using namespace gametest;

// The fixture serves the tests that need a canvas, a camera or running tweens. The tests of
// Distance and GetRotPos use plain TEST, because those results depend on their arguments alone.
class TransformHelperTest : public GameSceneTest {
protected:
    // A layer root on a screen of the given size, laid out once.
    static void LayOut(int width, int height) {
        qs::Screen::width = width;
        qs::Screen::height = height;
        // The root is made on the first call only. Later calls in the same test change just the
        // screen size, and the frame below lets the canvases fit it before anything is converted.
        if (UIRootTwoD::Instance() == nullptr) MakeLayerRoot();
        Frames(1, 1.0f / 60);
    }
};

struct ScreenCase {
    int W, H;   // screen pixels
    // At 720 x 1600, taller than the reference, the width is matched: 1080 / 720 = 1.5 units per
    // pixel, so the height is 2400. At 1536 x 2048, wider than the reference, the height is
    // matched: 1920 / 2048 = 0.9375, so the width is 1440.
    float w, h; // the normal canvas in canvas units: the reference 1080 x 1920, matched by width or height
};

TEST_F(TransformHelperTest, ScreenToCanvasPutsTheOriginAtTheCanvasCentre) {
    const ScreenCase screens[] = {
        {1080, 1920, 1080, 1920}, {540, 960, 1080, 1920}, {720, 1600, 1080, 2400}, {1536, 2048, 1440, 1920}};
    for (const ScreenCase& c : screens) {
        SCOPED_TRACE(testing::Message() << c.W << " x " << c.H);
        LayOut(c.W, c.H);
        float W = static_cast<float>(c.W), H = static_cast<float>(c.H);
        EXPECT_TRUE(Near(TransformHelper::ScreenToCanvas({W / 2, H / 2, 0}), {0, 0, 0}, 1e-3f)) << "centre";
        EXPECT_TRUE(Near(TransformHelper::ScreenToCanvas({0, 0, 0}), {-c.w / 2, -c.h / 2, 0}, 1e-3f))
            << "bottom-left corner";
        EXPECT_TRUE(Near(TransformHelper::ScreenToCanvas({W, H, 0}), {c.w / 2, c.h / 2, 0}, 1e-3f))
            << "top-right corner";
        // On 1080 x 1920 this point is (270, 1440, 50). Taking off the centre (540, 960) leaves
        // (-270, 480), and z must come out as 0, not 50.
        EXPECT_TRUE(
            Near(TransformHelper::ScreenToCanvas({W / 4, H * 3 / 4, 50}), {-c.w / 4, c.h / 4, 0}, 1e-3f))
            << "a point with a depth, which is ignored";
    }
}

TEST_F(TransformHelperTest, WorldToCanvasProjectsThroughTheMainCamera) {
    LayOut(540, 960);
    qs::GameObject* camera = qs::GameObject::Create("Main Camera");
    camera->AddComponent<qs::Camera>()->fieldOfView = 60;
    camera->transform().SetPosition({5, 1, -10});
    // The field of view is the full vertical angle, so half of it, 30 degrees, gives about 5.77
    // units up at distance 10. The camera stands at z = -10 unturned, which puts the test points
    // at z = 0 exactly that far in front.
    const float halfHeight = std::tan(30.0f * 3.14159265f / 180) * 10; // of the view 10 in front
    const float halfWidth = halfHeight * 540 / 960;
    struct WorldCase {
        qs::Vec3 world;
        qs::Vec3 canvas;
    };
    // A 540 x 960 screen has a canvas of 1080 x 1920, so the view's top edge lands on y = 960 and
    // its left edge on x = -540. Half of each half-extent gives 270 and -480.
    const WorldCase cases[] = {
        {{5, 1, 0}, {0, 0, 0}},
        {{5, 1 + halfHeight, 0}, {0, 960, 0}},
        {{5 - halfWidth, 1, 0}, {-540, 0, 0}},
        {{5 + halfWidth / 2, 1 - halfHeight / 2, 0}, {270, -480, 0}},
    };
    for (const WorldCase& c : cases)
        EXPECT_TRUE(Near(TransformHelper::WorldToCanvas(c.world), c.canvas, 0.05f))
            << c.world.x << ", " << c.world.y << ", " << c.world.z;
}

TEST(TransformHelperMathTest, DistanceIgnoresHeight) {
    struct Case {
        qs::Vec3 a, b;
        float distance;
    };
    // Only x and z count: (3, -7, 4) from the origin is the 3-4-5 triangle, and a pure height
    // difference of 9 gives 0.
    const Case cases[] = {
        {{1, 0, 2}, {1, 9, 2}, 0},
        {{0, 0, 0}, {3, -7, 4}, 5},
        {{-1, 2, -1}, {2, 2, 3}, 5},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(TransformHelper::Distance(c.a, c.b), c.distance);
        EXPECT_FLOAT_EQ(TransformHelper::Distance(c.b, c.a), c.distance);
    }
}

TEST(TransformHelperMathTest, GetRotPosTurnsAboutTheCentreAndTakesTheAxisCoordinateFromIt) {
    struct Case {
        const char* name;
        qs::Vec3 pos, centre;
        float angle;
        bool yAxis;
        qs::Vec3 result;
    };
    // With yAxis false the turn is in x-y and z is the centre's; with yAxis true it is in x-z and
    // y is the centre's. In the 180 degree case the offset (2, 3) becomes (-2, -3), which added to
    // the centre (1, 1) gives (-1, -2).
    const Case cases[] = {
        {"0 degrees in x-y", {2, 3, 9}, {1, 1, 5}, 0, false, {2, 3, 5}},
        {"0 degrees in x-z", {2, 3, 9}, {1, 1, 5}, 0, true, {2, 1, 9}},
        {"90 degrees in x-y turns +x to +y", {2, 1, 9}, {1, 1, 5}, 90, false, {1, 2, 5}},
        {"90 degrees in x-y turns +y to -x", {1, 3, 0}, {1, 1, 5}, 90, false, {-1, 1, 5}},
        {"90 degrees in x-z turns +x to +z", {2, 7, 3}, {1, 2, 3}, 90, true, {1, 2, 4}},
        {"90 degrees in x-z turns +z to -x", {1, 7, 5}, {1, 2, 3}, 90, true, {-1, 2, 3}},
        {"180 degrees in x-y", {3, 4, 0}, {1, 1, 1}, 180, false, {-1, -2, 1}},
        {"-90 degrees in x-z", {2, 0, 3}, {1, 0, 3}, -90, true, {1, 0, 2}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(TransformHelper::GetRotPos(c.pos, c.centre, c.angle, c.yAxis), c.result, 1e-5f))
            << c.name;
}

TEST_F(TransformHelperTest, PuddingEffectPopsInThroughStretchAndSquash) {
    qs::GameObject* go = qs::GameObject::Create("Crane");
    // The scale starts at one, so the zero checked below can only come from the call itself,
    // before any frame has run.
    go->transform().SetLocalScale({1, 1, 1});
    TransformHelper::PuddingEffect(go, qs::Vec3::One(), qs::Vec3::Zero(), 0.3f, 0.15f, qs::Ease::InSine);
    EXPECT_EQ(go->transform().localScale(), qs::Vec3::Zero()) << "it starts from startScale at once";

    // Three frames of 0.05 s make up one stage of 0.15 s, so the first frame of a stage stands a
    // third of the way through it.
    const float dt = 0.05f;
    const qs::Vec3 stretched{0.7f, 1.3f, 0.7f}, squashed{1.15f, 0.85f, 1.15f};
    Frames(1, dt);
    EXPECT_TRUE(Near(go->transform().localScale(), stretched * qs::Evaluate(qs::Ease::InSine, 1.0f / 3)))
        << "in-sine easing";
    Frames(2, dt);
    EXPECT_TRUE(Near(go->transform().localScale(), stretched)) << "after 0.15 s";
    Frames(1, dt);
    // The second stage eases from the stretched scale, not from zero. In-sine at 1/3 is about
    // 0.134, so x is near 0.7 + 0.45 * 0.134 = 0.76.
    EXPECT_TRUE(Near(go->transform().localScale(),
                     stretched + (squashed - stretched) * qs::Evaluate(qs::Ease::InSine, 1.0f / 3)));
    Frames(2, dt);
    EXPECT_TRUE(Near(go->transform().localScale(), squashed)) << "after 0.3 s";
    Frames(3, dt);
    EXPECT_TRUE(Near(go->transform().localScale(), qs::Vec3::One())) << "after 0.45 s";
    Frames(5, dt);
    EXPECT_TRUE(Near(go->transform().localScale(), qs::Vec3::One())) << "and it stays there";
    EXPECT_EQ(qs::TweenManager::Instance().ActiveCount(), 0u);
}

TEST_F(TransformHelperTest, PuddingEffectEndsQuietlyWhenTheObjectGoes) {
    qs::LogCapture cap;
    qs::GameObject* go = qs::GameObject::Create("Container");
    TransformHelper::PuddingEffect(go, qs::Vec3::One(), qs::Vec3::Zero(), 0.3f, 0.15f, qs::Ease::InSine);
    // Four frames are 0.2 s, which is past the first stage and inside the second. The object thus
    // goes while a tween is working on it and a stage is still to come.
    Frames(4, 0.05f);
    ASSERT_EQ(qs::TweenManager::Instance().ActiveCount(), 1u) << "the second stage runs";
    qs::GameObject::Destroy(go);
    // Half a second is longer than the 0.25 s the effect had left, so a stage started late would
    // show up as an active tween or a logged message.
    Frames(10, 0.05f);
    EXPECT_EQ(qs::TweenManager::Instance().ActiveCount(), 0u) << "no later stage starts on the gone object";
    EXPECT_EQ(cap.CountLevel(qs::LogLevel::Warning), 0);
    EXPECT_EQ(cap.CountLevel(qs::LogLevel::Error), 0);
}

TEST_F(TransformHelperTest, PuddingEffectOnNoObjectStartsNothing) {
    qs::LogCapture cap;
    TransformHelper::PuddingEffect(nullptr, qs::Vec3::One(), qs::Vec3::Zero(), 0.3f, 0.15f, qs::Ease::InSine);
    // The count is checked at once and again after 0.5 s, so neither an immediate nor a delayed
    // tween passes. Only errors are counted here; a warning would not fail the test.
    EXPECT_EQ(qs::TweenManager::Instance().ActiveCount(), 0u);
    Frames(10, 0.05f);
    EXPECT_EQ(qs::TweenManager::Instance().ActiveCount(), 0u);
    EXPECT_EQ(cap.CountLevel(qs::LogLevel::Error), 0);
}

} // namespace
