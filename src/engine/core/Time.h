#pragma once
// Frame time: the game's clock (scaled) and the real clock (unscaled), advanced once per frame. The
// player loop never lets one frame count as longer than MAX_DELTA (PlayerLoop::Frame); Advance itself
// takes any delta, so a test may step a clock by minutes.

#include <cstdint>

namespace qs {

struct Time {
    // The longest frame the player loop runs, as engines cap it.
    static constexpr float MAX_DELTA = 1.0f / 3.0f;

    static inline float deltaTime = 0;         // scaled seconds of this frame
    static inline float unscaledDeltaTime = 0; // real seconds of this frame
    static inline float timeScale = 1;
    static inline double time = 0;         // game seconds since start (scaled)
    static inline double unscaledTime = 0; // real seconds since start
    static inline int64_t frameCount = 0;  // frames begun so far; the first frame is 1

    // Begins a frame of `unscaledDt` real seconds.
    static void Advance(float unscaledDt) {
        unscaledDeltaTime = unscaledDt;
        deltaTime = unscaledDt * timeScale;
        time += deltaTime;
        unscaledTime += unscaledDt;
        ++frameCount;
    }
    static void Reset() {
        deltaTime = unscaledDeltaTime = 0;
        timeScale = 1;
        time = unscaledTime = 0;
        frameCount = 0;
    }
};

} // namespace qs
