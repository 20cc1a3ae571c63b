// SDL's pointer events, pushed into the window's real event loop, reach qs::Input as the primary
// pointer and click the tip window's close button: a mouse press and release, a finger's tap, and a
// finger's tap with the mouse events SDL makes up from it (which must not count a second time, nor
// move the pointer to where they claim to be). The wheel and two fingers reach the camera's zoom.

#include "engine/input/Input.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "platform/script/ScriptUi.h"
#include "sdl/WindowTestKit.h"
#include "support/SeedSave.h"
#include "ui/framework/WindowMgr.h"

#include <SDL.h>
#include <ostream>
#include <string>

namespace {

enum class Pointer { Mouse, Finger, FingerWithMadeUpMouse };

struct Case {
    const char* name;
    Pointer pointer;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class WindowInput : public WindowTest, public testing::WithParamInterface<Case> {
protected:
    // Pushes a press (or a release) of the case's pointer at a screen pixel.
    void Push(qs::Vec2 pixel, bool down) {
        const SdlInput::Surface s = app.surface();
        const qs::Vec2 point = SdlInput::PixelToPoint(pixel, s);
        SDL_Event e{};
        if (GetParam().pointer == Pointer::Mouse) {
            e.type = SDL_MOUSEMOTION;
            e.motion.x = static_cast<Sint32>(point.x);
            e.motion.y = static_cast<Sint32>(point.y);
            SDL_PushEvent(&e);
            e = {};
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<Sint32>(point.x);
            e.button.y = static_cast<Sint32>(point.y);
            SDL_PushEvent(&e);
            return;
        }
        e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
        e.tfinger.touchId = 3;
        e.tfinger.fingerId = 77;
        e.tfinger.x = pixel.x / static_cast<float>(s.pixelWidth);
        e.tfinger.y = 1.0f - pixel.y / static_cast<float>(s.pixelHeight);
        e.tfinger.pressure = 1;
        SDL_PushEvent(&e);
        if (GetParam().pointer == Pointer::FingerWithMadeUpMouse) {
            // SDL's copy of the touch as a mouse, here claiming the far corner of the window.
            e = {};
            e.type = SDL_MOUSEMOTION;
            e.motion.which = SDL_TOUCH_MOUSEID;
            SDL_PushEvent(&e);
            e = {};
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.which = SDL_TOUCH_MOUSEID;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&e);
        }
    }
};

TEST_P(WindowInput, TapOnTheCloseButtonClosesTheTip) {
    Open();
    ASSERT_EQ(Run("frames 3\nopen OrvoMsgTipWindow\nwait 0.3\n"), 0) << err.str();
    ElementLookup close = FindElement("OrvoMsgTipWindow", "Root/btnClose");
    ASSERT_NE(close.element, nullptr) << close.error;
    const qs::Vec2 centre = ElementScreenCentre(*close.element);
    auto* button = close.element->GetComponent<qs::Button>();
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    qs::Vec2 clickedAt{};
    bool fromTouch = false;
    int sawPress = 0;
    button->onClick.Add([&] {
        ++clicks;
        clickedAt = qs::Input::mousePosition();
        fromTouch = qs::Input::primaryFromTouch();
    });

    const int status = Run("press\nframes 1\nrelease\nframes 3\n", [&](ScriptRunner& runner) {
        runner.AddCommand("press", 0, [&](auto) {
            Push(centre, true);
            return std::string();
        });
        runner.AddCommand("release", 0, [&](auto) {
            // The press was polled by the frame that just ran.
            if (qs::Input::GetMouseButton(0)) ++sawPress;
            Push(centre, false);
            return std::string();
        });
    });
    ASSERT_EQ(status, 0) << err.str();
    EXPECT_EQ(sawPress, 1) << "the press holds the primary pointer down";
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(clickedAt.x, centre.x, 1.5f);
    EXPECT_NEAR(clickedAt.y, centre.y, 1.5f);
    EXPECT_EQ(fromTouch, GetParam().pointer != Pointer::Mouse);
    // Closed by the click (its closing animation takes 0.5 s), well before it would close by itself.
    ASSERT_EQ(Run("wait 0.7\n"), 0);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("OrvoMsgTipWindow"));
}

INSTANTIATE_TEST_SUITE_P(Pointers, WindowInput,
                         testing::Values(Case{"Mouse", Pointer::Mouse}, Case{"Finger", Pointer::Finger},
                                         Case{"FingerWithMadeUpMouse", Pointer::FingerWithMadeUpMouse}),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

namespace {

// The wheel and two fingers, pushed into the window's real event loop, reach the camera's zoom.
class WindowZoom : public WindowTest {
protected:
    void SetUp() override {
        // The tutorial's hand window would hold the wheel back.
        ASSERT_TRUE(testsupport::SeedTutorialOver(data.Path()));
    }

    static void PushWheel(float y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        e.wheel.y = static_cast<Sint32>(y);
        e.wheel.preciseY = y;
        SDL_PushEvent(&e);
    }
    // Both fingers, `apart` pixels apart about the middle of the window.
    void PushFingers(Uint32 type, float apart) {
        const SdlInput::Surface s = app.surface();
        const auto w = static_cast<float>(s.pixelWidth);
        for (int finger = 0; finger < 2; ++finger) {
            SDL_Event e{};
            e.type = type;
            e.tfinger.touchId = 3;
            e.tfinger.fingerId = 40 + finger;
            e.tfinger.x = (w / 2 + (finger == 0 ? -apart : apart) / 2) / w;
            e.tfinger.y = 0.5f;
            e.tfinger.pressure = type == SDL_FINGERUP ? 0 : 1;
            SDL_PushEvent(&e);
        }
    }
    // The test's own commands: "wheel Y", "fingers down|move|up APART".
    void Extend(ScriptRunner& runner) {
        runner.AddCommand("wheel", 1, [](std::span<const std::string_view> args) {
            PushWheel(std::stof(std::string(args[0])));
            return std::string();
        });
        runner.AddCommand("fingers", 2, [this](std::span<const std::string_view> args) {
            const Uint32 type = args[0] == "down" ? SDL_FINGERDOWN
                                : args[0] == "up" ? SDL_FINGERUP
                                                  : SDL_FINGERMOTION;
            PushFingers(type, std::stof(std::string(args[1])));
            return std::string();
        });
    }
    int Play(const std::string& script) {
        return Run(script, [this](ScriptRunner& runner) { Extend(runner); });
    }
    static float Fov() {
        const qs::Camera* camera = qs::Camera::main();
        return camera ? camera->fieldOfView : -1;
    }
};

// The window runs on real time, its frames capped at a third of a second: the waits leave a loaded
// machine room to finish each 0.5 s zoom.
TEST_F(WindowZoom, TheWheelAndATwoFingerPinchChangeTheFieldOfView) {
    Open();
    ASSERT_EQ(Play("wait 1\n"), 0) << err.str();
    ASSERT_FLOAT_EQ(Fov(), 60);

    ASSERT_EQ(Play("wheel -1\nwait 1.5\n"), 0) << err.str();
    EXPECT_FLOAT_EQ(Fov(), 68) << "a notch towards the player widens the view";
    ASSERT_EQ(Play("wheel 1\nwait 1.5\n"), 0) << err.str();
    EXPECT_FLOAT_EQ(Fov(), 60) << "a notch away narrows it";

    std::string closer = "fingers down 400\nframes 1\n";
    for (int apart = 360; apart >= 200; apart -= 40)
        closer += "fingers move " + std::to_string(apart) + "\nframes 1\n";
    ASSERT_EQ(Play(closer + "frames 5\nfingers up 200\nwait 1.5\n"), 0) << err.str();
    const float wider = Fov();
    EXPECT_GT(wider, 60) << "fingers closer widen the view";
    EXPECT_LE(wider, 80);

    ASSERT_EQ(Play("fingers down 200\nframes 1\nfingers move 400\nframes 1\nfingers move 600\nframes 5\n"
                   "fingers up 600\nwait 1.5\n"),
              0)
        << err.str();
    EXPECT_LT(Fov(), wider) << "fingers apart narrow it";
    EXPECT_GE(Fov(), 50);
}

} // namespace
