#pragma once
// One frame of the game, in a fixed order: time advances; the input steppers (negative order) hand out
// pointer events; components start and take their per-frame call in creation order; routines resume; the
// frame steppers (tweens, animation, particles) advance; components take their late call; what was destroyed
// is freed. Front ends fill the input state before a frame and draw after it.

#include <vector>

namespace qs {

// A system that advances once per frame in ascending `order`: before the components' frame calls when
// the order is negative, after the routines otherwise.
class FrameStepper {
public:
    virtual ~FrameStepper() = default;
    virtual void Step() = 0;
};

class PlayerLoop {
public:
    // Runs one frame that lasted `unscaledDt` real seconds, counted as at most Time::MAX_DELTA.
    static void Frame(float unscaledDt);
    static void AddStepper(FrameStepper* stepper, int order);
    static void RemoveStepper(FrameStepper* stepper);

    static void ApplicationQuit();
    static void ApplicationFocus(bool focus);

private:
    struct Entry {
        FrameStepper* stepper;
        int order;
    };
    static std::vector<Entry>& Steppers();
};

} // namespace qs
