#pragma once
// How the world space of a root canvas meets the screen. Both render modes look straight along +z, so
// the mapping is a uniform scale and a shift in x and y: screen = world.xy * pixelsPerUnit + origin,
// and z never moves a point on the screen. An overlay canvas keeps world x and y equal to screen pixels;
// a canvas in camera mode is seen by the UI camera (UiCamera): the screen's centre is the world origin
// and half the screen's height is the camera's orthographic size. Screen pixels have their origin at
// the bottom left, as the input state gives them.

#include "engine/core/Math.h"

namespace qs {

struct ScreenMapping {
    // How far along z an overlay canvas's 3D content may reach on either side of its plane.
    static constexpr float OVERLAY_DEPTH = 10000;

    float pixelsPerUnit = 1;
    // The screen point of world x = y = 0.
    Vec2 origin{};
    // World z of the canvas's plane.
    float planeZ = 0;
    // The world depths the view takes in, for drawing 3D content.
    float nearZ = -OVERLAY_DEPTH;
    float farZ = OVERLAY_DEPTH;

    static ScreenMapping Overlay() { return {}; }
    // The UI camera's view on a screen of the given pixels, for a canvas at `planeDistance`.
    static ScreenMapping Camera(int screenWidth, int screenHeight, float orthographicSize,
                                float planeDistance);

    Vec2 WorldToScreen(Vec3 world) const {
        return {world.x * pixelsPerUnit + origin.x, world.y * pixelsPerUnit + origin.y};
    }
    // The world point under a screen point, on the canvas's plane.
    Vec3 ScreenToWorld(Vec2 screen) const {
        return {(screen.x - origin.x) / pixelsPerUnit, (screen.y - origin.y) / pixelsPerUnit, planeZ};
    }
};

} // namespace qs
