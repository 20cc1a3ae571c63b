/*
 * Plays one pointer gesture into the input state, a step per call of FeedNextFrame. The factories
 * only store the gesture's parameters; the first feed presses and later feeds move and release.
 * Drag and pinch progress by unscaled time since that first feed, so their frame count follows the
 * frame rate. The kind returns to None on the release, which is what Active reports to the caller.
 */
#include "platform/script/ScriptGesture.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <algorithm>

ScriptGesture ScriptGesture::Press(qs::Vec2 at) {
    ScriptGesture g;
    g.kind = Kind::Press;
    g.a = at;
    return g;
}

ScriptGesture ScriptGesture::Drag(qs::Vec2 from, qs::Vec2 to, float seconds) {
    ScriptGesture g;
    g.kind = Kind::Drag;
    g.a = from;
    g.b = to;
    g.seconds = seconds;
    return g;
}

ScriptGesture ScriptGesture::Pinch(qs::Vec2 centre, float d0, float d1, float seconds) {
    ScriptGesture g;
    g.kind = Kind::Pinch;
    g.a = centre;
    g.d0 = d0;
    g.d1 = d1;
    g.seconds = seconds;
    return g;
}

void ScriptGesture::FeedNextFrame() {
    using qs::Input;
    const bool first = frame == 0;
    ++frame;
    switch (kind) {
    case Kind::None:
        return;
    case Kind::Press:
        // Down in one frame, up in the next, as a finger's tap.
        Input::SetMousePosition(a);
        Input::SetMouseButton(0, first);
        if (!first) kind = Kind::None;
        return;
    case Kind::Drag: {
        if (first) {
            startTime = qs::Time::unscaledTime;
            Input::SetMousePosition(a);
            Input::SetMouseButton(0, true);
            return;
        }
        if (released) {
            Input::SetMouseButton(0, false);
            kind = Kind::None;
            return;
        }
        // Zero seconds would divide by zero, so such a drag jumps to its end: one feed presses,
        // the next moves, the third releases.
        float t = seconds > 0
                      ? std::min(1.0f, static_cast<float>((qs::Time::unscaledTime - startTime) / seconds))
                      : 1;
        Input::SetMousePosition(qs::Lerp(a, b, t));
        // The release waits for the next feed, so the end point gets a frame with the button still
        // down.
        released = t >= 1;
        return;
    }
    case Kind::Pinch: {
        float t = 0;
        if (first)
            startTime = qs::Time::unscaledTime;
        else
            t = seconds > 0
                    ? std::min(1.0f, static_cast<float>((qs::Time::unscaledTime - startTime) / seconds))
                    : 1;
        float d = qs::Lerp(d0, d1, t);
        // The fingers lie level, half the distance to each side: centre x 400 and distance 100
        // give 350 and 450.
        qs::Vec2 left{a.x - d / 2, a.y}, right{a.x + d / 2, a.y};
        if (first) {
            Input::TouchDown(0, left);
            Input::TouchDown(1, right);
        } else if (released) {
            Input::TouchUp(0, left);
            Input::TouchUp(1, right);
            kind = Kind::None;
        } else {
            Input::TouchMove(0, left);
            Input::TouchMove(1, right);
            released = t >= 1;
        }
        return;
    }
    }
}
