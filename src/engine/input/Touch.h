#pragma once
// One finger on the screen, as the input state reports it for the current frame.

#include "engine/core/Math.h"

namespace qs {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};      // screen pixels, origin at the bottom left
    Vec2 deltaPosition{}; // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

} // namespace qs
