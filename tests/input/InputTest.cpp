/*
 * Drives qs::Input with raw button, touch and scroll events and checks what a game frame would
 * read back. BeginFrame opens each frame: it retires the last frame's edges, movement and scroll,
 * and events then change the state until the next one. Touches also feed mouse button 0 and the
 * mouse position through the first finger, but the mouse makes no touches. The state is static and
 * shared by all tests, so the fixture resets it around each one.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace qs;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

// One frame's events, and what the three button queries must answer once they have all been fed
// in.
struct ButtonFrame {
    const char* events; // within the frame, in order: 'P' press, 'R' release
    bool down, held, up;
};

struct ButtonCase {
    const char* name;
    std::vector<ButtonFrame> frames;
};

} // namespace

TEST_F(InputTest, MouseButtonEdgesLastOneFrameAndQuickTapsAreKept) {
    // A tap shorter than a frame must still be seen, so "PR" reads as down and held in its own
    // frame and its release is put off to the next. With the button already held, "RP" shows both
    // edges and held at once. In "PRP" the button ends the frame pressed, so the release in the
    // middle is never reported as up. A repeated press or a release without a press makes no edge.
    const ButtonCase cases[] = {
        {"press, hold, release",
         {{"P", true, true, false},
          {"", false, true, false},
          {"R", false, false, true},
          {"", false, false, false}}},
        {"press and release in one frame",
         {{"PR", true, true, false}, {"", false, false, true}, {"", false, false, false}}},
        {"release and press again in one frame",
         {{"P", true, true, false}, {"RP", true, true, true}, {"", false, true, false}}},
        {"press, release, press in one frame", {{"PRP", true, true, false}, {"", false, true, false}}},
        {"repeated press while held", {{"P", true, true, false}, {"P", false, true, false}}},
        {"release without press", {{"R", false, false, false}}},
    };
    for (const ButtonCase& c : cases) {
        Input::Reset();
        for (size_t f = 0; f < c.frames.size(); ++f) {
            // This must come before the frame's events, as it clears the edges they set.
            Input::BeginFrame();
            for (const char* e = c.frames[f].events; *e != 0; ++e)
                Input::SetMouseButton(0, *e == 'P');
            EXPECT_EQ(Input::GetMouseButtonDown(0), c.frames[f].down) << c.name << ", frame " << f;
            EXPECT_EQ(Input::GetMouseButton(0), c.frames[f].held) << c.name << ", frame " << f;
            EXPECT_EQ(Input::GetMouseButtonUp(0), c.frames[f].up) << c.name << ", frame " << f;
        }
    }
}

TEST_F(InputTest, ButtonsAreIndependentAndUnknownButtonsReadUp) {
    Input::BeginFrame();
    Input::SetMouseButton(1, true);
    // There is no button 7, so the press is dropped instead of being written out of range; reading
    // 7 or -1 then gives false.
    Input::SetMouseButton(7, true);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetMouseButton(-1));
}

TEST_F(InputTest, TouchGoesThroughItsPhases) {
    Input::BeginFrame();
    Input::TouchDown(3, {10, 20});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);

    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Input::BeginFrame();
    // Two moves in one frame add up: the delta runs from the position at the end of the last
    // frame, (18, 25) - (10, 20) = (8, 5), not from the move before, which would give (3, 5).
    Input::TouchMove(3, {15, 20});
    Input::TouchMove(3, {18, 25});
    Touch moved = Input::GetTouch(0);
    EXPECT_EQ(moved.phase, TouchPhase::Moved);
    EXPECT_EQ(moved.position, (Vec2{18, 25}));
    EXPECT_EQ(moved.deltaPosition, (Vec2{8, 5}));

    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{0, 0}));
    // A lifted finger stays listed for the rest of its frame, with its last position, so that the
    // game can see the end; the next BeginFrame removes it.
    Input::TouchUp(3, {20, 25});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{20, 25}));

    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameBeginsThenEndsNextFrame) {
    // Lifting and cancelling take the same path here and differ only in the final phase.
    for (bool cancel : {false, true}) {
        Input::Reset();
        Input::BeginFrame();
        Input::TouchDown(1, {5, 5});
        if (cancel)
            Input::TouchCancel(1);
        else
            Input::TouchUp(1, {6, 5});
        // The touch keeps its Began phase although the finger is already gone. Its end is held
        // back one frame, so it is listed for two frames in all and a reader sees both phases.
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
        Input::BeginFrame();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, cancel ? TouchPhase::Canceled : TouchPhase::Ended);
        Input::BeginFrame();
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

TEST_F(InputTest, FirstTouchDrivesThePrimaryPointerAndOthersDoNot) {
    Input::BeginFrame();
    // The id is not 0, so the primary pointer has to follow the finger that went down first, not a
    // fixed id.
    Input::TouchDown(7, {100, 200});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::primaryFromTouch());
    EXPECT_EQ(Input::mousePosition(), (Vec2{100, 200}));

    Input::BeginFrame();
    Input::TouchDown(8, {500, 500});
    Input::TouchMove(8, {510, 500});
    // Finger 8 moved earlier in this frame, yet only this move may reach the mouse position.
    Input::TouchMove(7, {120, 210});
    EXPECT_EQ(Input::mousePosition(), (Vec2{120, 210}));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    // The second finger lifting leaves the primary pointer down.
    Input::BeginFrame();
    Input::TouchUp(8, {510, 500});
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    Input::BeginFrame();
    Input::TouchUp(7, {130, 210});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), (Vec2{130, 210}));
}

TEST_F(InputTest, QuickTapOfTheFirstFingerIsAQuickClickOfThePrimaryPointer) {
    Input::BeginFrame();
    // The put-off release of a quick tap must also hold for button 0 when a touch drives it.
    Input::TouchDown(0, {1, 2});
    Input::TouchUp(0, {1, 2});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, TouchesKeepTheOrderTheirFingersWentDown) {
    Input::BeginFrame();
    Input::TouchDown(4, {1, 1});
    Input::TouchDown(9, {2, 2});
    Input::TouchDown(2, {3, 3});
    Input::BeginFrame();
    // The first finger leaves the list one frame after it lifts, and the others move up without
    // being reordered: 4, 9, 2 becomes 9, 2, not sorted by id.
    Input::TouchUp(4, {1, 1});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 9);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    // An index past the end gives a default touch, so a caller with a stale index reads no real
    // finger.
    EXPECT_EQ(Input::GetTouch(5).fingerId, Touch{}.fingerId);
}

TEST_F(InputTest, MouseMakesNoTouches) {
    Input::BeginFrame();
    Input::SetMousePosition({40, 50});
    Input::SetMouseButton(0, true);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::primaryFromTouch());
    EXPECT_EQ(Input::mousePosition(), (Vec2{40, 50}));
}

TEST_F(InputTest, FingersBeyondTheLimitAreIgnoredWithAWarning) {
    LogCapture capture;
    Input::BeginFrame();
    // The <= sends one finger more than the limit: ids 0 to 9 fill the ten places and finger 10 is
    // turned away.
    for (int id = 0; id <= Input::MAX_TOUCHES; ++id)
        Input::TouchDown(id, {0, 0});
    EXPECT_EQ(Input::touchCount(), Input::MAX_TOUCHES);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "Input: more than 10 fingers down; finger 10 is ignored"), 1);
}

TEST_F(InputTest, ScrollAddsUpWithinAFrameAndClearsAtTheNext) {
    Input::BeginFrame();
    Input::AddScroll({0, 1});
    Input::AddScroll({0, 2});
    EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, 3}));
    Input::BeginFrame();
    EXPECT_EQ(Input::mouseScrollDelta(), (Vec2{0, 0}));
}
