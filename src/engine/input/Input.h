#pragma once
// The input state of the current frame: the primary pointer (mouse button 0, or the first finger on a
// phone), the touches with their phases, and the wheel. A front end fills it: `BeginFrame()` once before
// each frame, then the events that arrived since the previous one; the game and the UI event system
// read it during the frame. Edges are kept for exactly one frame, and a press and a release that arrive
// in the same frame still show as a press in that frame and a release in the next, so quick taps are
// never lost. The first finger also drives the primary pointer (a phone has no mouse); the mouse never
// makes touches. Storage is fixed: nothing here touches the heap.

#include "engine/core/Math.h"
#include "engine/input/Touch.h"

namespace qs {

class Input {
public:
    static constexpr int MAX_TOUCHES = 10;
    static constexpr int MOUSE_BUTTONS = 3; // left, right, middle

    // Reading side, for the game.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels, origin at the bottom left.
    static Vec2 mousePosition();
    // Wheel movement of this frame.
    static Vec2 mouseScrollDelta();
    // Whether the primary pointer follows a finger rather than a mouse.
    static bool primaryFromTouch();

    // Touches in the order their fingers went down.
    static int touchCount();
    // The touch at `index`; a default touch for an index out of range.
    static Touch GetTouch(int index);

    // Feeding side, for front ends.
    static void BeginFrame();
    static void SetMousePosition(Vec2 position);
    static void SetMouseButton(int button, bool down);
    static void AddScroll(Vec2 delta);
    static void TouchDown(int fingerId, Vec2 position);
    static void TouchMove(int fingerId, Vec2 position);
    static void TouchUp(int fingerId, Vec2 position);
    // The system took the finger away (a call came in, say): the touch ends without a tap.
    static void TouchCancel(int fingerId);

    // Forgets everything (tests, and a front end that lost focus).
    static void Reset();
};

} // namespace qs
