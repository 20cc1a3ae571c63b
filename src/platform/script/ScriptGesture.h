#pragma once
// Pointer gestures that scripts play into the input state over several frames: a press and release
// (click, tap), a one-finger drag, and a two-finger pinch.

#include "engine/core/Math.h"

class ScriptGesture {
public:
    static ScriptGesture Press(qs::Vec2 at);
    static ScriptGesture Drag(qs::Vec2 from, qs::Vec2 to, float seconds);
    static ScriptGesture Pinch(qs::Vec2 centre, float d0, float d1, float seconds);

    bool Active() const { return kind != Kind::None; }
    // Feeds the input of the next frame; the gesture ends after its last frame was fed.
    void FeedNextFrame();

private:
    enum class Kind { None, Press, Drag, Pinch };
    Kind kind = Kind::None;
    int frame = 0;
    double startTime = 0;
    bool released = false;
    qs::Vec2 a{}, b{};
    float d0 = 0, d1 = 0, seconds = 0;
};
