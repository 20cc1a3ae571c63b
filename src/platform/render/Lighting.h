#pragma once
// The port's light: a warm sun high in front of the quay (on the camera's side, a little to the
// left, so tops, fronts and left sides read as three clearly different shades), a cool sky light
// from above and a dim warm bounce from below, and haze towards the sky's colour in the distance.
// Models inside windows take the same sun from a direction of their own, fixed to the UI camera.

#include "engine/core/Math.h"

namespace qs::render {

struct Lighting {
    // Towards the sun.
    Vec3 sunDirection = Normalize(Vec3{-0.42f, 0.80f, -0.43f});
    Vec3 sunColor{0.60f, 0.56f, 0.48f};
    Vec3 skyAmbient{0.50f, 0.55f, 0.62f};
    Vec3 groundAmbient{0.36f, 0.34f, 0.31f};
    // Towards the sun for 3D content under canvases, in the UI camera's frame (it looks along +z): from
    // the upper front left, so a model's front, top and left side show three clearly different shades
    // and its right side stays in the sky light.
    Vec3 uiSunDirection = Normalize(Vec3{-0.40f, 0.55f, -0.75f});
    // Where the sea's glints come from: bright sky low over the water beyond the quay.
    Vec3 sheenDirection = Normalize(Vec3{0.15f, 0.42f, 1.0f});
    // Haze, as fractions of the camera's far plane.
    float fogStart = 0.4f;
    float fogEnd = 1.0f;
};

} // namespace qs::render
