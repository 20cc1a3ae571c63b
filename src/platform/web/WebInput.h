#pragma once
// The browser's pointer events into the engine's input state (qs::Input). The page gives positions in
// CSS pixels from the canvas's top left; the game sees canvas pixels (CSS pixels times the device pixel
// ratio) from the bottom left. Fingers are touches, with the DOM's touch identifiers mapped to small
// ids that stay fixed while the finger is down; the mouse is the primary pointer (DOM buttons 0, 1, 2
// are left, middle, right: engine buttons 0, 2, 1); the wheel scrolls in notches, up and away from the
// player positive. The page cancels the touches' default actions, so the browser makes no mouse events
// of its own from them; mouse events while a finger is down are ignored too, so one tap never counts
// twice. Plain code with no browser in it, built on the desktop too.

#include "engine/core/Math.h"
#include "engine/input/Input.h"

class WebInput {
public:
    // The canvas in CSS pixels and in drawing-buffer pixels.
    struct Surface {
        double cssWidth = 1, cssHeight = 1;
        int pixelWidth = 1, pixelHeight = 1;
    };
    enum class Phase { Down, Move, Up, Cancel };
    // The DOM's WheelEvent.deltaMode.
    enum class WheelUnit { Pixel = 0, Line = 1, Page = 2 };

    // Canvas pixels, origin at the bottom left, of a CSS position from the canvas's top left.
    static qs::Vec2 CssToPixel(double x, double y, const Surface& surface);
    // Wheel notches of a DOM wheel delta (positive deltaY scrolls the page down: negative notches).
    static qs::Vec2 WheelNotches(double deltaX, double deltaY, WheelUnit unit);

    void Touch(long identifier, Phase phase, double x, double y, const Surface& surface);
    void MouseMove(double x, double y, const Surface& surface);
    void MouseButton(int domButton, bool down, double x, double y, const Surface& surface);
    void Wheel(double deltaX, double deltaY, WheelUnit unit);
    // Forgets the fingers (focus was lost; qs::Input is reset with it).
    void Reset();
    bool AnyFingerDown() const;

private:
    struct Finger {
        long identifier = 0;
        bool down = false;
    };
    // The small id of a finger; a new one when `add` (or -1 when all are taken), -1 when unknown.
    int FingerSlot(long identifier, bool add);

    Finger fingers[qs::Input::MAX_TOUCHES];
};
