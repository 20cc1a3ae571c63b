#pragma once
// The camera through which canvases in camera mode are seen: orthographic, at the world origin, looking
// along +z with x to the right and y up. Half the screen's height is `orthographicSize` world units
// whatever the screen's pixels, so a position under such a canvas means the same place on every phone.
// There is one UI camera for every canvas, so positions under any canvas in camera mode share one space.

namespace qs {

struct UiCamera {
    static constexpr float DEFAULT_ORTHOGRAPHIC_SIZE = 5;
    // What the camera sees along its view: canvases and their 3D content lie between these depths.
    static constexpr float NEAR_CLIP = 0.3f;
    static constexpr float FAR_CLIP = 1000;

    // Half the screen's height in world units. Canvases re-place themselves at the next layout pass when
    // it changes.
    static inline float orthographicSize = DEFAULT_ORTHOGRAPHIC_SIZE;
};

} // namespace qs
