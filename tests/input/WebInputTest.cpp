// The browser's pointer events into qs::Input, without a browser: CSS pixels from the canvas's top left
// become canvas pixels from the bottom left (a phone draws three pixels a CSS pixel), DOM buttons and
// wheel units map to the engine's, touch identifiers map to small ids, and mouse events while a finger
// is down change nothing.

#include "platform/web/WebInput.h"

#include <gtest/gtest.h>

namespace {

// A 390 x 844 CSS-pixel page at a device pixel ratio of 3.
constexpr WebInput::Surface PHONE{390, 844, 1170, 2532};

class WebInputTest : public testing::Test {
protected:
    void SetUp() override {
        qs::Input::Reset();
        qs::Input::BeginFrame();
    }
    void TearDown() override { qs::Input::Reset(); }
    WebInput input;
};

TEST(WebInputSurface, CssPixelsBecomeCanvasPixelsFromTheBottomLeft) {
    struct Case {
        double x, y;
        qs::Vec2 pixel;
    };
    for (Case c : {Case{0, 0, {0, 2532}}, Case{390, 844, {1170, 0}}, Case{100, 200, {300, 1932}}})
        EXPECT_EQ(WebInput::CssToPixel(c.x, c.y, PHONE), c.pixel) << c.x << ", " << c.y;
    // A canvas whose buffer is not its CSS size times a whole ratio still maps its corners.
    const WebInput::Surface odd{100, 50, 251, 125};
    EXPECT_EQ(WebInput::CssToPixel(100, 0, odd), (qs::Vec2{251, 125}));
}

TEST(WebInputSurface, WheelDeltasBecomeNotchesUpPositive) {
    struct Case {
        double dx, dy;
        WebInput::WheelUnit unit;
        qs::Vec2 notches;
    };
    for (Case c : {Case{0, 100, WebInput::WheelUnit::Pixel, {0, -1}}, Case{0, -3, WebInput::WheelUnit::Line, {0, 1}},
                   Case{1, -2, WebInput::WheelUnit::Page, {1, 2}}})
        EXPECT_EQ(WebInput::WheelNotches(c.dx, c.dy, c.unit), c.notches) << static_cast<int>(c.unit);
}

TEST_F(WebInputTest, MouseButtonsFollowTheDomNumbering) {
    struct Case {
        int domButton;
        int engineButton;
    };
    for (Case c : {Case{0, 0}, Case{1, 2}, Case{2, 1}}) {
        qs::Input::Reset();
        qs::Input::BeginFrame();
        input.MouseButton(c.domButton, true, 100, 200, PHONE);
        EXPECT_TRUE(qs::Input::GetMouseButtonDown(c.engineButton)) << c.domButton;
        EXPECT_EQ(qs::Input::mousePosition(), (qs::Vec2{300, 1932}));
        qs::Input::BeginFrame();
        input.MouseButton(c.domButton, false, 100, 200, PHONE);
        EXPECT_TRUE(qs::Input::GetMouseButtonUp(c.engineButton)) << c.domButton;
    }
    // The back and forward buttons are not the game's.
    input.MouseButton(3, true, 1, 1, PHONE);
    for (int b = 0; b < qs::Input::MOUSE_BUTTONS; ++b)
        EXPECT_FALSE(qs::Input::GetMouseButton(b));
}

TEST_F(WebInputTest, FingersAreTouchesWithSmallIdsAndTheFirstIsThePrimaryPointer) {
    // DOM identifiers are large and arbitrary.
    input.Touch(73001, WebInput::Phase::Down, 195, 633, PHONE);
    input.Touch(73002, WebInput::Phase::Down, 290, 422, PHONE);
    ASSERT_EQ(qs::Input::touchCount(), 2);
    EXPECT_EQ(qs::Input::GetTouch(0).position, (qs::Vec2{585, 633}));
    EXPECT_EQ(qs::Input::GetTouch(1).position, (qs::Vec2{870, 1266}));
    EXPECT_EQ(qs::Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(qs::Input::GetTouch(1).fingerId, 1);
    EXPECT_TRUE(qs::Input::primaryFromTouch());
    EXPECT_TRUE(qs::Input::GetMouseButtonDown(0));

    qs::Input::BeginFrame();
    input.Touch(73002, WebInput::Phase::Move, 190, 422, PHONE);
    EXPECT_EQ(qs::Input::GetTouch(1).deltaPosition, (qs::Vec2{-300, 0}));
    input.Touch(73001, WebInput::Phase::Up, 195, 633, PHONE);
    EXPECT_EQ(qs::Input::GetTouch(0).phase, qs::TouchPhase::Ended);
    EXPECT_TRUE(qs::Input::GetMouseButtonUp(0));

    // The lifted finger's id is free again; a cancelled finger ends too and frees its id.
    qs::Input::BeginFrame();
    input.Touch(73003, WebInput::Phase::Down, 10, 10, PHONE);
    input.Touch(73002, WebInput::Phase::Cancel, 190, 422, PHONE);
    EXPECT_TRUE(input.AnyFingerDown());
    qs::Input::BeginFrame();
    input.Touch(73003, WebInput::Phase::Up, 10, 10, PHONE);
    EXPECT_FALSE(input.AnyFingerDown());
    // Moves and lifts of fingers never seen down are dropped.
    input.Touch(99, WebInput::Phase::Move, 5, 5, PHONE);
    input.Touch(99, WebInput::Phase::Up, 5, 5, PHONE);
    EXPECT_FALSE(input.AnyFingerDown());
}

TEST_F(WebInputTest, MouseEventsWhileAFingerIsDownChangeNothing) {
    input.Touch(5, WebInput::Phase::Down, 100, 100, PHONE);
    input.MouseMove(300, 800, PHONE);
    input.MouseButton(2, true, 300, 800, PHONE);
    EXPECT_EQ(qs::Input::mousePosition(), (qs::Vec2{300, 2232}));
    EXPECT_FALSE(qs::Input::GetMouseButton(1));
}

TEST_F(WebInputTest, MoreFingersThanTouchesAreDropped) {
    for (long id = 0; id < qs::Input::MAX_TOUCHES + 2; ++id)
        input.Touch(1000 + id, WebInput::Phase::Down, 10, 10, PHONE);
    EXPECT_EQ(qs::Input::touchCount(), qs::Input::MAX_TOUCHES);
    input.Reset();
    EXPECT_FALSE(input.AnyFingerDown());
}

} // namespace
