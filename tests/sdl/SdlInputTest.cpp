// SDL events into qs::Input, without a window: positions in pixels with the origin at the bottom left
// (a high-density window has twice the pixels of its points), buttons, fingers, wheel, and the mouse
// events SDL makes up from touches, which must change nothing.

#include "platform/sdl/SdlInput.h"

#include <gtest/gtest.h>

namespace {

// A 540 x 960 point window drawn at 1080 x 1920 pixels.
constexpr SdlInput::Surface HIGH_DENSITY{540, 960, 1080, 1920};

// Builds a button event in window points from the top left, as SDL reports them. `which` is 0 for
// an ordinary mouse; SDL_TOUCH_MOUSEID marks the event as made up from a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives a finger's place as fractions of the window from the top left, so no point size is
// needed here. The touch device is the same for all; only `id` tells fingers apart.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 9;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// qs::Input is static state that outlives a test, so it is reset on both sides: a button left down
// here would show up in the next test.
class SdlInputTest : public testing::Test {
protected:
    void SetUp() override { qs::Input::Reset(); }
    void TearDown() override { qs::Input::Reset(); }
    SdlInput input;
};

TEST_F(SdlInputTest, MouseButtonsArePixelsFromTheBottomLeft) {
    struct Case {
        Uint8 sdlButton;
        int engineButton;
    };
    // SDL numbers the middle button 2 and the right 3, while the engine has right 1 and middle 2,
    // so the mapping is more than subtracting one.
    for (Case c : {Case{SDL_BUTTON_LEFT, 0}, Case{SDL_BUTTON_RIGHT, 1}, Case{SDL_BUTTON_MIDDLE, 2}}) {
        qs::Input::Reset();
        qs::Input::BeginFrame();
        EXPECT_TRUE(input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, c.sdlButton, 100, 200), HIGH_DENSITY));
        EXPECT_TRUE(qs::Input::GetMouseButtonDown(c.engineButton)) << int(c.sdlButton);
        // Point (100, 200) is pixel (200, 400) from the top left at twice the density, hence 1920
        // - 400 = 1520 from the bottom.
        EXPECT_EQ(qs::Input::mousePosition(), (qs::Vec2{200, 1920 - 400}));
        EXPECT_FALSE(qs::Input::primaryFromTouch());
        // The release needs a frame of its own, since GetMouseButtonUp tells of the current frame
        // only.
        qs::Input::BeginFrame();
        input.Handle(MouseButton(SDL_MOUSEBUTTONUP, c.sdlButton, 100, 200), HIGH_DENSITY);
        EXPECT_TRUE(qs::Input::GetMouseButtonUp(c.engineButton));
    }
}

TEST_F(SdlInputTest, MouseMadeUpFromATouchChangesNothing) {
    qs::Input::BeginFrame();
    // This finger is the pointer the rest must not disturb: x is 0.25 * 1080 = 270, y is (1 -
    // 0.75) * 1920 = 480.
    input.Handle(Finger(SDL_FINGERDOWN, 5, 0.25f, 0.75f), HIGH_DENSITY);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = SDL_TOUCH_MOUSEID;
    motion.motion.x = 500;
    motion.motion.y = 10;
    // True although nothing changes: the event still counts as a pointer event that was dealt
    // with.
    EXPECT_TRUE(input.Handle(motion, HIGH_DENSITY));
    // The right button, because the finger already holds the left one and would hide a press that
    // got through.
    input.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 500, 10, SDL_TOUCH_MOUSEID),
                 HIGH_DENSITY);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.which = SDL_TOUCH_MOUSEID;
    wheel.wheel.preciseY = 3;
    input.Handle(wheel, HIGH_DENSITY);
    EXPECT_TRUE(qs::Input::primaryFromTouch());
    EXPECT_EQ(qs::Input::mousePosition(), (qs::Vec2{270, 480}));
    EXPECT_FALSE(qs::Input::GetMouseButton(1));
    EXPECT_EQ(qs::Input::mouseScrollDelta(), (qs::Vec2{0, 0}));
}

TEST_F(SdlInputTest, FingersAreTouchesAndTheFirstIsThePrimaryPointer) {
    qs::Input::BeginFrame();
    input.Handle(Finger(SDL_FINGERDOWN, 1001, 0.5f, 0.25f), HIGH_DENSITY);
    input.Handle(Finger(SDL_FINGERDOWN, 2002, 0.75f, 0.5f), HIGH_DENSITY);
    ASSERT_EQ(qs::Input::touchCount(), 2);
    // 0.5 * 1080 = 540 across, and 0.25 down from the top is 0.75 * 1920 = 1440 up from the
    // bottom.
    EXPECT_EQ(qs::Input::GetTouch(0).position, (qs::Vec2{540, 1440}));
    EXPECT_EQ(qs::Input::GetTouch(1).position, (qs::Vec2{810, 960}));
    EXPECT_NE(qs::Input::GetTouch(0).fingerId, qs::Input::GetTouch(1).fingerId);
    EXPECT_TRUE(qs::Input::GetMouseButtonDown(0));
    EXPECT_EQ(qs::Input::mousePosition(), (qs::Vec2{540, 1440}));

    qs::Input::BeginFrame();
    input.Handle(Finger(SDL_FINGERMOTION, 2002, 0.5f, 0.5f), HIGH_DENSITY);
    EXPECT_EQ(qs::Input::GetTouch(1).phase, qs::TouchPhase::Moved);
    // From 0.75 to 0.5 of the width is 810 to 540 pixels.
    EXPECT_EQ(qs::Input::GetTouch(1).deltaPosition, (qs::Vec2{-270, 0}));
    // The second finger is still down, yet the left button goes up: the primary pointer follows
    // the first finger alone.
    input.Handle(Finger(SDL_FINGERUP, 1001, 0.5f, 0.25f), HIGH_DENSITY);
    EXPECT_EQ(qs::Input::GetTouch(0).phase, qs::TouchPhase::Ended);
    EXPECT_TRUE(qs::Input::GetMouseButtonUp(0));

    // The lifted finger's small id is free again; the other keeps its own.
    qs::Input::BeginFrame();
    input.Handle(Finger(SDL_FINGERDOWN, 3003, 0.1f, 0.1f), HIGH_DENSITY);
    // The ended touch is gone after BeginFrame, so finger 2002 has moved to index 0 and the new
    // one is at index 1. Look touches up by fingerId, not by index, across frames.
    ASSERT_EQ(qs::Input::touchCount(), 2);
    EXPECT_EQ(qs::Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(qs::Input::GetTouch(0).phase, qs::TouchPhase::Stationary);
}

TEST_F(SdlInputTest, WheelScrollsAndAFlippedWheelIsTurnedBack) {
    qs::Input::BeginFrame();
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseX = 0.5f;
    e.wheel.preciseY = -1.5f;
    input.Handle(e, HIGH_DENSITY);
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    input.Handle(e, HIGH_DENSITY);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    input.Handle(e, HIGH_DENSITY);
    // The deltas of one frame add up: -1.5 + 1.5 - 1.5 = -1.5 vertically. Ignoring the flipped
    // direction would give -4.5.
    EXPECT_EQ(qs::Input::mouseScrollDelta(), (qs::Vec2{0.5f, -1.5f}));
}

TEST_F(SdlInputTest, OtherEventsAreNotPointerEvents) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    EXPECT_FALSE(input.Handle(e, HIGH_DENSITY));
}

TEST(SdlInputPoints, PixelsAndPointsConvertBothWays) {
    // Two opposite corners and an inner pixel that lands on half points (166.5, 571.5), so
    // rounding to whole points would show.
    for (qs::Vec2 pixel : {qs::Vec2{0, 0}, qs::Vec2{1080, 1920}, qs::Vec2{333, 777}}) {
        qs::Vec2 point = SdlInput::PixelToPoint(pixel, HIGH_DENSITY);
        qs::Vec2 back = SdlInput::PointToPixel(point.x, point.y, HIGH_DENSITY);
        EXPECT_NEAR(back.x, pixel.x, 1e-3f);
        EXPECT_NEAR(back.y, pixel.y, 1e-3f);
    }
    EXPECT_EQ(SdlInput::PixelToPoint({0, 1920}, HIGH_DENSITY), (qs::Vec2{0, 0})) << "the top left point";
}

} // namespace
