/*
 * Turns DOM touches, mouse and wheel into qs::Input calls. The finger table is the only state:
 * Touch fills and frees its slots, and the mouse methods consult it to stay silent while a finger
 * is down. Positions go through CssToPixel with the surface the caller passes in.
 */
#include "platform/web/WebInput.h"

namespace {

// Browsers scroll about this much for one notch of a wheel, and three lines.
constexpr double PIXELS_PER_NOTCH = 100.0;
constexpr double LINES_PER_NOTCH = 3.0;

// Swaps middle and right; other buttons, such as back and forward, give -1 and are dropped by
// MouseButton.
int EngineButton(int domButton) {
    switch (domButton) {
    case 0:
        return 0;
    case 1:
        return 2;
    case 2:
        return 1;
    default:
        return -1;
    }
}

} // namespace

qs::Vec2 WebInput::CssToPixel(double x, double y, const Surface& s) {
    const double sx = static_cast<double>(s.pixelWidth) / (s.cssWidth > 0 ? s.cssWidth : 1.0);
    const double sy = static_cast<double>(s.pixelHeight) / (s.cssHeight > 0 ? s.cssHeight : 1.0);
    // On a 360x640 canvas with 1080x1920 pixels, (90, 160) becomes (270, 1920 - 480 = 1440).
    return {static_cast<float>(x * sx), static_cast<float>(static_cast<double>(s.pixelHeight) - y * sy)};
}

qs::Vec2 WebInput::WheelNotches(double deltaX, double deltaY, WheelUnit unit) {
    // A deltaY of 250 pixels gives -2.5 notches, 3 lines give -1, and a page counts as one notch.
    double perNotch = 1.0;
    if (unit == WheelUnit::Pixel) perNotch = PIXELS_PER_NOTCH;
    if (unit == WheelUnit::Line) perNotch = LINES_PER_NOTCH;
    return {static_cast<float>(deltaX / perNotch), static_cast<float>(-deltaY / perNotch)};
}

int WebInput::FingerSlot(long identifier, bool add) {
    // Known fingers are looked up before a free slot is taken, so a repeated Down keeps its id.
    for (int i = 0; i < qs::Input::MAX_TOUCHES; ++i)
        if (fingers[i].down && fingers[i].identifier == identifier) return i;
    if (!add) return -1;
    for (int i = 0; i < qs::Input::MAX_TOUCHES; ++i) {
        if (!fingers[i].down) {
            fingers[i] = {identifier, true};
            return i;
        }
    }
    return -1;
}

bool WebInput::AnyFingerDown() const {
    for (const Finger& f : fingers)
        if (f.down) return true;
    return false;
}

void WebInput::Reset() {
    for (Finger& f : fingers)
        f = {};
}

void WebInput::Touch(long identifier, Phase phase, double x, double y, const Surface& s) {
    const int id = FingerSlot(identifier, phase == Phase::Down);
    // A finger that found no slot, or was forgotten by Reset, is ignored until its next Down.
    if (id < 0) return;
    const qs::Vec2 at = CssToPixel(x, y, s);
    switch (phase) {
    case Phase::Down:
        qs::Input::TouchDown(id, at);
        break;
    case Phase::Move:
        qs::Input::TouchMove(id, at);
        break;
    case Phase::Up:
        qs::Input::TouchUp(id, at);
        fingers[id].down = false;
        break;
    case Phase::Cancel:
        qs::Input::TouchCancel(id);
        fingers[id].down = false;
        break;
    }
}

void WebInput::MouseMove(double x, double y, const Surface& s) {
    if (AnyFingerDown()) return;
    qs::Input::SetMousePosition(CssToPixel(x, y, s));
}

void WebInput::MouseButton(int domButton, bool down, double x, double y, const Surface& s) {
    if (AnyFingerDown()) return;
    const int button = EngineButton(domButton);
    if (button < 0) return;
    // The position goes first, so the press or release happens where the pointer is now.
    qs::Input::SetMousePosition(CssToPixel(x, y, s));
    qs::Input::SetMouseButton(button, down);
}

void WebInput::Wheel(double deltaX, double deltaY, WheelUnit unit) {
    qs::Input::AddScroll(WheelNotches(deltaX, deltaY, unit));
}
