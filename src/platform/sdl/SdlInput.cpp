/*
 * Turns SDL mouse, wheel and finger events into calls on qs::Input. Mouse positions arrive in
 * window points and finger positions as fractions of the window, both with y pointing down, and
 * each is converted to pixels with y pointing up. A finger claims a slot when it goes down, is
 * looked up by it while moving, and gives it back when it lifts.
 */
#include "platform/sdl/SdlInput.h"

namespace {

// Other buttons give -1, which Handle drops.
int EngineButton(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

// In an 800x600 window with a 1600x1200 drawable both scales are 2, so point (100, 50) becomes
// pixel (200, 1100). A window size of 0 is taken as 1 to avoid dividing by zero.
qs::Vec2 SdlInput::PointToPixel(float x, float y, const Surface& s) {
    const float sx =
        static_cast<float>(s.pixelWidth) / static_cast<float>(s.windowWidth > 0 ? s.windowWidth : 1);
    const float sy =
        static_cast<float>(s.pixelHeight) / static_cast<float>(s.windowHeight > 0 ? s.windowHeight : 1);
    return {x * sx, static_cast<float>(s.pixelHeight) - y * sy};
}

// The inverse: pixel (200, 1100) gives (100, 50) again. It divides by the scale, so the pixel
// sizes must be above zero.
qs::Vec2 SdlInput::PixelToPoint(qs::Vec2 pixel, const Surface& s) {
    const float sx =
        static_cast<float>(s.pixelWidth) / static_cast<float>(s.windowWidth > 0 ? s.windowWidth : 1);
    const float sy =
        static_cast<float>(s.pixelHeight) / static_cast<float>(s.windowHeight > 0 ? s.windowHeight : 1);
    return {pixel.x / sx, (static_cast<float>(s.pixelHeight) - pixel.y) / sy};
}

// The search for a held finger comes first, so a repeated down keeps its id; otherwise the lowest
// free slot is taken.
int SdlInput::FingerSlot(SDL_TouchID touch, SDL_FingerID finger, bool add) {
    for (int i = 0; i < qs::Input::MAX_TOUCHES; ++i)
        if (fingers[i].down && fingers[i].touch == touch && fingers[i].finger == finger) return i;
    if (!add) return -1;
    for (int i = 0; i < qs::Input::MAX_TOUCHES; ++i) {
        if (!fingers[i].down) {
            fingers[i] = {touch, finger, true};
            return i;
        }
    }
    return -1;
}

// Later moves or lifts of a forgotten finger find no slot and are ignored until it goes down
// again.
void SdlInput::Reset() {
    for (Finger& f : fingers)
        f = {};
}

bool SdlInput::Handle(const SDL_Event& e, const Surface& s) {
    using qs::Input;
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
        Input::SetMousePosition(
            PointToPixel(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), s));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return true;
        const int button = EngineButton(e.button.button);
        if (button < 0) return true;
        // The position is set before the button, so the press or release belongs to the place of
        // the click.
        Input::SetMousePosition(
            PointToPixel(static_cast<float>(e.button.x), static_cast<float>(e.button.y), s));
        Input::SetMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
        return true;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
        // Flipped wheels report reversed values; the factor undoes that, so 1.5 becomes -1.5.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        Input::AddScroll({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        const qs::Vec2 at{e.tfinger.x * static_cast<float>(s.pixelWidth),
                          (1.0f - e.tfinger.y) * static_cast<float>(s.pixelHeight)};
        const int id = FingerSlot(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        // Either every slot is taken or the finger is unknown; the event still counts as handled.
        if (id < 0) return true;
        if (e.type == SDL_FINGERDOWN) {
            Input::TouchDown(id, at);
        } else if (e.type == SDL_FINGERMOTION) {
            Input::TouchMove(id, at);
        } else {
            Input::TouchUp(id, at);
            // Freed only after TouchUp has used the id; the next finger down may get it.
            fingers[id].down = false;
        }
        return true;
    }
    default:
        return false;
    }
}
