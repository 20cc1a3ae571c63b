#pragma once
// SDL's pointer events into the engine's input state (qs::Input), in screen pixels with the origin at
// the bottom left: the mouse is the primary pointer (left, right, middle = buttons 0, 1, 2), fingers
// are touches (SDL's normalised window coordinates scaled to the drawable), the wheel scrolls. SDL's
// mouse events made up from touches (SDL_TOUCH_MOUSEID) are ignored: the finger itself already drives
// the primary pointer, so one tap is never counted twice. SDL's 64-bit finger ids map to small ids
// that stay fixed while the finger is down.

#include "engine/input/Input.h"

#include <SDL.h>

class SdlInput {
public:
    // Window size in points and drawable size in pixels; they differ on high-density screens.
    struct Surface {
        int windowWidth = 1, windowHeight = 1;
        int pixelWidth = 1, pixelHeight = 1;
    };

    // Feeds one event into qs::Input; false when it is not a pointer event.
    bool Handle(const SDL_Event& event, const Surface& surface);
    // Forgets the fingers (focus was lost; qs::Input is reset with it).
    void Reset();

    // Screen pixels of a window point, and back.
    static qs::Vec2 PointToPixel(float x, float y, const Surface& s);
    static qs::Vec2 PixelToPoint(qs::Vec2 pixel, const Surface& s);

private:
    struct Finger {
        SDL_TouchID touch = 0;
        SDL_FingerID finger = 0;
        bool down = false;
    };
    // The small id of a finger; a new one when `add` (or -1 when all are taken), -1 when unknown.
    int FingerSlot(SDL_TouchID touch, SDL_FingerID finger, bool add);

    Finger fingers[qs::Input::MAX_TOUCHES];
};
