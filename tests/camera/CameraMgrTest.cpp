// The camera as a player moves it, on the real game run in-process with the tutorial over: the drag
// along the quay and its limits, the spring that follows it, the pinch and the wheel and their limits,
// and what holds the camera still (another window, a finger left over from a pinch).

#include "camera/CameraMgr.h"

#include "AllocCounter.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/Camera.h"
#include "engine/tween/TweenManager.h"
#include "frame/Send.h"
#include "support/GameHostTest.h"
#include "support/SeedSave.h"
#include "ui/framework/WindowMgr.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Sixty frames make a second, which turns the indices into the recorded history into times: index
// 23 is the 24th frame, at 0.4 s.
constexpr float DT = 1.0f / 60.0f;
// Where the level places the camera.
constexpr float START_X = -25;
// It lies between the limits of 50 and 80, so there is room to zoom both ways before either limit
// is met.
constexpr float START_FOV = 60;

// The fixture runs the real game and plays the part of the player. Its helpers each begin an input
// frame, set the pointer, fingers or wheel, and then run one game frame, so the order of calls in
// a test is the order of frames. After each frame the camera's x and field of view are recorded,
// which lets a test check the whole way and not just the end. The target position is read
// separately, because a drag moves the target at once and the camera follows.
class CameraControl : public testsupport::GameHostTest {
protected:
    void SetUp() override {
        // The tutorial's hand window would hold the camera still.
        ASSERT_TRUE(testsupport::SeedTutorialOver(data.Path()));
        GameHostTest::SetUp();
        // A second of frames brings the game to its main window. The checks below pin the starting
        // state that the worked numbers in the tests depend on.
        Frames(60);
        ASSERT_NE(cam->m_camera.Get(), nullptr);
        ASSERT_EQ(WindowMgr::Instance().openList, std::vector<std::string>{"MainWindow"});
        ASSERT_FLOAT_EQ(X(), START_X);
        ASSERT_FLOAT_EQ(Fov(), START_FOV);
        start = Position();
    }

    void Frame() {
        host.Frame(DT);
        // X and Fov reach through this reference, so a frame without a camera is left out of the
        // history.
        if (!cam->m_camera) return;
        xs.push_back(X());
        fovs.push_back(Fov());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // A new input frame without changes: a button or finger that is already down stays
            // down, so this also serves to hold a press.
            qs::Input::BeginFrame();
            Frame();
        }
    }
    // Adding a half rounds to the nearest frame, so 0.6 s gives 36 frames even if the division
    // falls just short.
    void Seconds(float s) { Frames(static_cast<int>(s / DT + 0.5f)); }

    // The primary pointer, one frame per call.
    void Press(qs::Vec2 at) {
        qs::Input::BeginFrame();
        qs::Input::SetMousePosition(at);
        qs::Input::SetMouseButton(0, true);
        Frame();
    }
    void MoveTo(qs::Vec2 at) {
        qs::Input::BeginFrame();
        qs::Input::SetMousePosition(at);
        Frame();
    }
    // From where the pointer is to `to` in `frames` even steps.
    void Slide(qs::Vec2 to, int frames) {
        // Taken once before the loop, since MoveTo changes the pointer's position and the steps
        // would otherwise be uneven.
        const qs::Vec2 from = qs::Input::mousePosition();
        for (int i = 1; i <= frames; ++i)
            MoveTo(qs::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
    }
    void Release() {
        qs::Input::BeginFrame();
        qs::Input::SetMouseButton(0, false);
        Frame();
    }
    // Takes two frames more than `frames`, one for the press and one for the release; the camera
    // is already easing during them.
    void Drag(qs::Vec2 from, qs::Vec2 to, int frames = 10) {
        Press(from);
        Slide(to, frames);
        Release();
    }

    // Two fingers `apart` pixels apart, level, about the screen's centre.
    static std::pair<qs::Vec2, qs::Vec2> Fingers(float apart) {
        return {{540 - apart / 2, 960}, {540 + apart / 2, 960}};
    }
    // Fingers 0 and 1 are the ones Spread moves, so a Spread has to follow a TwoDown.
    void TwoDown(float apart) {
        auto [a, b] = Fingers(apart);
        qs::Input::BeginFrame();
        qs::Input::TouchDown(0, a);
        qs::Input::TouchDown(1, b);
        Frame();
    }
    void Spread(float apart) {
        auto [a, b] = Fingers(apart);
        qs::Input::BeginFrame();
        qs::Input::TouchMove(0, a);
        qs::Input::TouchMove(1, b);
        Frame();
    }
    void Scroll(float y) {
        qs::Input::BeginFrame();
        qs::Input::AddScroll({0, y});
        Frame();
    }

    qs::Camera& Camera() const { return *cam->m_camera.Get(); }
    qs::Vec3 Position() const { return Camera().transform().position(); }
    float X() const { return Position().x; }
    float Fov() const { return Camera().fieldOfView; }
    float Target() const { return cam->targetPos.x; }
    // Units of the target's x for a drag of (dx, dy) pixels on the 1080 x 1920 screen.
    static float Units(float dx, float dy) { return 20 * dx / 1080 - 40 * dy / 1920; }
    // Called after the camera has been moved or reset, so that range and direction checks see only
    // the frames that follow.
    void ForgetHistory() {
        xs.clear();
        fovs.clear();
    }

    CameraMgr* cam = &CameraMgr::Instance();
    // Where the camera rests after launch; a drag must leave its y and z exactly there.
    qs::Vec3 start;
    // The camera's x and field of view after each frame.
    std::vector<float> xs, fovs;
};

TEST_F(CameraControl, ADragMovesOnlyXByItsWidthAndHeightFromThePress) {
    ASSERT_EQ(qs::Screen::width, 1080);
    ASSERT_EQ(qs::Screen::height, 1920);
    struct Case {
        const char* name;
        qs::Vec2 move;
    };
    // Half the width is 20 x 540 / 1080 = 10 units and a quarter of the height is 40 x 480 / 1920
    // = 10, upward being negative. That is why right and up cancel in the fifth case.
    const Case cases[] = {
        {"right, half the width", {540, 0}}, {"up, a quarter of the height", {0, 480}},
        {"down, a quarter", {0, -480}},      {"left and up", {-270, 240}},
        {"right and up cancel", {540, 480}}, {"diagonal, both ways", {-100, -300}},
    };
    // Each case starts where the last one ended. The targets run -15, -25, -15, -25, -25 and about
    // -20.6, so none meets the limits at -10 and -100, which would spoil the sums.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float from = Target();
        const qs::Vec2 press{540, 960};
        Drag(press, press + c.move);
        EXPECT_NEAR(Target(), from + Units(c.move.x, c.move.y), 1e-4f);
        // Ten times the spring's smoothing time, enough for the camera to reach the target within
        // the tolerance.
        Seconds(2);
        const qs::Vec3 now = Position();
        EXPECT_NEAR(now.x, Target(), 1e-3f);
        EXPECT_EQ(now.y, start.y) << "height stays";
        EXPECT_EQ(now.z, start.z) << "distance from the quay stays";
        EXPECT_EQ(Fov(), START_FOV);
    }
}

TEST_F(CameraControl, ALongDragStopsAtTheLimitAndTurnsBackAtOnce) {
    struct Case {
        const char* name;
        qs::Vec2 from, to; // one swipe, repeated
        int swipes;
        float limit;
        qs::Vec2 back; // after the last swipe, without lifting
    };
    // The cases follow on from each other. The first ends at -12 after its way back and the second
    // at -14, so the third needs five swipes of 20 units to pass -100: four reach only -94.
    const Case cases[] = {
        {"right to -10", {0, 960}, {1080, 960}, 1, -10, {-108, 0}},
        {"down to -10", {540, 1900}, {540, 20}, 1, -10, {0, 192}},
        {"left to -100", {1080, 960}, {0, 960}, 5, -100, {108, 0}},
        {"up to -100", {540, 20}, {540, 1900}, 2, -100, {0, -192}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetHistory();
        for (int i = 0; i < c.swipes; ++i) {
            Press(c.from);
            Slide(c.to, 20);
            // The last swipe stays pressed, because the way back has to belong to the same drag.
            if (i + 1 < c.swipes) Release();
        }
        EXPECT_EQ(Target(), c.limit) << "the last swipe goes well past the limit";
        Seconds(1.5f);
        EXPECT_NEAR(X(), c.limit, 1e-3f);
        // The camera itself must stay within the limits in every frame on the way, not just when
        // it comes to rest.
        for (float x : xs)
            ASSERT_TRUE(x >= -100 && x <= -10) << x;

        // In the first case the swipe asks for -25 + 20 = -5, which is 5 past the limit. Turning
        // back by 2 units must give -12 at once; if the excess were remembered, the target would
        // still stand at -10.
        MoveTo(c.to + c.back);
        EXPECT_NEAR(Target(), c.limit + Units(c.back.x, c.back.y), 1e-4f)
            << "the way back starts at the limit";
        Release();
        Seconds(1.5f);
    }
}

TEST_F(CameraControl, TheCameraEasesToItsTargetWithoutOvershooting) {
    // A single step moves the target by the full 10 units at once, so everything seen afterwards
    // is the spring's own motion.
    Drag({200, 960}, {740, 960}, 1);
    const float target = START_X + Units(540, 0);
    ASSERT_NEAR(Target(), target, 1e-4f);
    ForgetHistory();
    Seconds(1.5f);
    ASSERT_FALSE(xs.empty());
    // This is the third frame counting from the one that moved the target, as the move and the
    // release came before the history was cleared. By now the camera has started but covered less
    // than a quarter of the way.
    EXPECT_GT(xs.front(), START_X);
    EXPECT_LT(xs.front(), START_X + (target - START_X) / 4) << "a spring, not a jump";
    for (size_t i = 1; i < xs.size(); ++i) {
        ASSERT_GE(xs[i], xs[i - 1]) << "frame " << i;
        ASSERT_LE(xs[i], target) << "frame " << i;
    }
    // The spring's smoothing time is 0.2 s: most of the way after 0.4 s, all of it after a second.
    EXPECT_GT(xs[23], START_X + 0.85f * (target - START_X));
    EXPECT_NEAR(xs[59], target, 0.01f);
}

TEST_F(CameraControl, AnotherWindowFreezesThePinch) {
    WindowMgr::Instance().OpenWindow("RateWindow");
    // The same fingers, from 400 to 200 pixels apart, widen the view when no other window is open,
    // so an unchanged view here is the window's doing.
    TwoDown(400);
    for (int i = 0; i < 30; ++i)
        Spread(200);
    // Leaves time for a zoom step to run, so that one started under the window would show in the
    // check.
    Seconds(0.6f);
    EXPECT_EQ(Fov(), START_FOV);
    WindowMgr::Instance().CloseWindow("RateWindow");
}

TEST_F(CameraControl, AnotherWindowFreezesTheDragAndTheWheelButTheCameraStillEases) {
    Drag({200, 960}, {740, 960}, 1);
    // Kept from before the window opens; it must neither move nor be given up while the window is
    // there.
    const float target = Target();
    ASSERT_NEAR(target, START_X + 10, 1e-4f);
    WindowMgr::Instance().OpenWindow("RateWindow");
    ASSERT_EQ(WindowMgr::Instance().openList.size(), 2u);
    const float midway = X();
    // The camera must still have over a unit to go, or the easing under the window would prove
    // nothing.
    ASSERT_LT(midway, target - 1);

    // Without the window this would move the target by 20 x -800 / 1080, or about -14.8 units.
    Drag({900, 960}, {100, 960});
    Scroll(-1);
    EXPECT_EQ(Target(), target) << "the drag waits";
    Seconds(1.5f);
    EXPECT_NEAR(X(), target, 1e-3f) << "still easing to where it was heading";
    EXPECT_EQ(Fov(), START_FOV) << "the wheel waits";

    WindowMgr::Instance().CloseWindow("RateWindow");
    // 540 pixels to the left are -10 units, which brings the target from -15 back to -25.
    Drag({900, 960}, {360, 960});
    EXPECT_NEAR(Target(), target - 10, 1e-4f) << "control is back";
}

// A press made while a window was open has no anchor of its own; it must not drag from the last
// drag's press (which would jump the camera) once the window closes.
TEST_F(CameraControl, APressMadeUnderAWindowDragsFromWhereControlCameBack) {
    Drag({540, 960}, {810, 960});
    const float before = Target();
    ASSERT_NEAR(before, START_X + 5, 1e-4f);
    WindowMgr::Instance().OpenWindow("RateWindow");
    Press({270, 960});
    Frames(3);
    WindowMgr::Instance().CloseWindow("RateWindow");
    // One frame at the same spot after the window has closed gives the press its anchor there. The
    // slide from 270 to 540 then counts 20 x 270 / 1080 = 5 units.
    MoveTo({270, 960});
    EXPECT_EQ(Target(), before) << "no jump when control comes back";
    Slide({540, 960}, 10);
    EXPECT_NEAR(Target(), before + 5, 1e-4f);
    Release();
}

TEST_F(CameraControl, APinchStepsTheFieldOfViewUntilALimit) {
    struct Case {
        const char* name;
        float d0, d1;
        float fov; // after the pinch, held, has settled
    };
    const Case cases[] = {
        {"fingers closer widen", 400, 200, 80},
        {"fingers apart narrow", 200, 600, 50},
        {"fingers still, no zoom", 300, 300, START_FOV},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera().fieldOfView = START_FOV;
        ForgetHistory();
        TwoDown(c.d0);
        for (int i = 1; i <= 5; ++i)
            Spread(qs::Lerp(c.d0, c.d1, static_cast<float>(i) / 5));
        // For a second and a half the fingers stay down without moving. The zoom must go on all
        // the same, since its direction comes from the pinch as a whole and not from movement in
        // the current frame.
        for (int i = 0; i < 90; ++i)
            Spread(c.d1);
        if (c.fov != START_FOV) {
            EXPECT_GT(std::abs(Fov() - START_FOV), CameraMgr::CAMERA_FOV_SPEED)
                << "a held pinch keeps stepping, past one step";
        }
        // Both fingers lift in the same frame, so no single finger is left that could be taken for
        // a drag.
        qs::Input::BeginFrame();
        auto [a, b] = Fingers(c.d1);
        qs::Input::TouchUp(0, a);
        qs::Input::TouchUp(1, b);
        Frame();
        // Lets a step already under way finish before the final value is read and the next case
        // sets its own.
        Seconds(0.6f);
        EXPECT_FLOAT_EQ(Fov(), c.fov);
        for (float f : fovs)
            ASSERT_TRUE(f >= 50 && f <= 80) << f;
        EXPECT_FALSE(cam->inDrag) << "every finger lifted";
        EXPECT_EQ(Target(), START_X) << "a pinch never drags";
    }
}

TEST_F(CameraControl, OneFingerLeftAfterAPinchDoesNotDragUntilAllLift) {
    TwoDown(300);
    Spread(320);
    auto [a, b] = Fingers(320);
    // Only the second finger lifts; the first keeps its place and still drives the pointer.
    qs::Input::BeginFrame();
    qs::Input::TouchUp(1, b);
    Frame();
    Frames(2);
    ASSERT_EQ(qs::Input::touchCount(), 1);
    ASSERT_TRUE(qs::Input::GetMouseButton(0)) << "the first finger still holds the pointer";
    // Ten moves of 54 pixels make 540, which would be 10 units if the remaining finger were
    // allowed to drag.
    for (int i = 1; i <= 10; ++i) {
        qs::Input::BeginFrame();
        qs::Input::TouchMove(0, a + qs::Vec2{54.0f * static_cast<float>(i), 0});
        Frame();
    }
    EXPECT_EQ(Target(), START_X);
    // The flag stays set from the pinch until no finger is down, and that is what keeps the
    // leftover finger from starting a drag.
    EXPECT_TRUE(cam->inDrag);

    qs::Input::BeginFrame();
    qs::Input::TouchUp(0, a + qs::Vec2{540, 0});
    Frame();
    Frames(2);
    EXPECT_FALSE(cam->inDrag);
    qs::Input::BeginFrame();
    // A different finger number, since a drag must not depend on the finger being number 0.
    qs::Input::TouchDown(5, {200, 960});
    Frame();
    qs::Input::BeginFrame();
    qs::Input::TouchMove(5, {740, 960});
    Frame();
    EXPECT_NEAR(Target(), START_X + 10, 1e-4f) << "a new single finger drags again";
}

TEST_F(CameraControl, EachWheelNotchIsOneStep) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> notches; // wheel y, then seconds to wait
        float fov;
    };
    // A whole notch is 8 degrees, so four notches would reach 92 and are held at 80, and three the
    // other way would reach 36 and are held at 50. In the turn-back case the -0.6 is dropped and
    // 0.6 + 0.6 makes one notch, giving 52; had it been kept, the sum would be 0.6 and nothing
    // would move.
    const std::vector<Case> cases = {
        {"towards the player widens", {{-1, 0.6f}}, 68},
        {"away from the player narrows", {{1, 0.6f}}, 52},
        {"notch by notch to the wide limit", {{-1, 0.6f}, {-1, 0.6f}, {-1, 0.6f}, {-1, 0.6f}}, 80},
        {"notch by notch to the narrow limit", {{1, 0.6f}, {1, 0.6f}, {1, 0.6f}}, 50},
        {"two halves make a notch", {{-0.5f, 0.1f}, {-0.5f, 0.6f}}, 68},
        {"a turn back drops what is left over", {{-0.6f, 0.1f}, {0.6f, 0.1f}, {0.6f, 0.6f}}, 52},
        // Last: it leaves half a notch over.
        {"half a notch is nothing yet", {{-0.3f, 0.6f}}, START_FOV},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the field of view is put back. A part of a notch left over from the case before is
        // not, so the order of the cases matters.
        Camera().fieldOfView = START_FOV;
        ForgetHistory();
        for (auto [y, wait] : c.notches) {
            Scroll(y);
            Seconds(wait);
        }
        EXPECT_FLOAT_EQ(Fov(), c.fov);
        for (float f : fovs)
            ASSERT_TRUE(f >= 50 && f <= 80) << f;
    }
}

TEST_F(CameraControl, CameraToPointCentresTheViewBeyondTheDragsLimits) {
    Send::SendMsg(SendType::CameraToPoint, {qs::Vec3{-200, 5, 30}});
    // The drag's limit of -100 does not hold for x here. The height stays the camera's own instead
    // of the point's 5, and z stops 20 short of the point, at 10.
    EXPECT_EQ(cam->targetPos, (qs::Vec3{-200, start.y, 30 - 20}));
    Seconds(2);
    EXPECT_TRUE(qs::NearlyEqual(Position(), cam->targetPos, 1e-3f));
}

TEST_F(CameraControl, SteadyDraggingAndPinchingAllocateNothing) {
    CameraMgr& mgr = *cam;
    qs::TweenManager& tweens = qs::TweenManager::Instance();
    // Runs just the camera's late update and the tweens instead of a whole game frame, so that
    // allocations made elsewhere in the game do not enter the count.
    auto step = [&] {
        mgr.m_LateUpdate();
        tweens.Advance(DT, DT);
    };
    qs::Input::BeginFrame();
    qs::Input::SetMousePosition({100, 960});
    qs::Input::SetMouseButton(0, true);
    // The first step with the button down comes before the count is read, so what is needed once
    // to begin a drag is not charged to steady use.
    step();
    uint64_t before = bench::AllocationCount();
    for (int i = 0; i < 120; ++i) {
        qs::Input::BeginFrame();
        // The pointer goes from 100 to 590 in tens and jumps back, so the target keeps changing,
        // while the wheel turns the other way at every step.
        qs::Input::SetMousePosition({100.0f + static_cast<float>(i % 50) * 10, 960});
        qs::Input::AddScroll({0, i % 2 == 0 ? 1.0f : -1.0f});
        step();
    }
    EXPECT_EQ(bench::AllocationCount() - before, 0u) << "dragging and scrolling";
    qs::Input::BeginFrame();
    qs::Input::SetMouseButton(0, false);
    qs::Input::TouchDown(0, {300, 960});
    qs::Input::TouchDown(1, {700, 960});
    // Again one step outside the count, for the change from dragging to pinching.
    step();
    before = bench::AllocationCount();
    for (int i = 0; i < 120; ++i) {
        qs::Input::BeginFrame();
        // The gap shrinks from 400 to 205 pixels over forty steps and then springs back to 400, so
        // the pinch changes direction within the count.
        qs::Input::TouchMove(1, {700.0f - static_cast<float>(i % 40) * 5, 960});
        step();
    }
    EXPECT_EQ(bench::AllocationCount() - before, 0u) << "pinching";
}

} // namespace
