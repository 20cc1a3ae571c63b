#pragma once
// Hit testing of the UI: which raycast target lies under a screen point. Canvases are searched from the
// top (highest sortingOrder) down, and within a canvas in reverse drawing order (a later sibling and a
// child lie over what was drawn before them). A graphic counts when it is active and enabled, has
// `raycastTarget` set, holds the point within its rectangle, is not clipped away by a Mask or RectMask2D
// above it, and is not under a CanvasGroup that lets hits through. Nothing here allocates.

#include "engine/core/Math.h"

#include <vector>

namespace qs {

class Graphic;

class Raycaster {
public:
    // The topmost raycast target under the point; nullptr when the point is over no UI.
    static Graphic* Raycast(Vec2 screenPoint);
    // Every raycast target under the point, topmost first, for diagnostics ("what lies over what").
    // `out` is cleared first; once it has the capacity, this allocates nothing.
    static void RaycastAll(Vec2 screenPoint, std::vector<Graphic*>& out);
};

} // namespace qs
