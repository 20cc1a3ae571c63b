#pragma once
// Small geometric conversions between the screen, the main UI canvas and the world, and the
// squash-and-stretch pop-in that cranes and containers use.

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"

class TransformHelper {
public:
    // A screen pixel position as a position on the normal canvas, origin at the canvas centre.
    static qs::Vec3 ScreenToCanvas(qs::Vec3 screenPos);
    // A world position, projected by the main camera, as a position on the normal canvas.
    static qs::Vec3 WorldToCanvas(qs::Vec3 worldPos);
    // Distance in the ground plane; heights are ignored.
    static float Distance(qs::Vec3 pos1, qs::Vec3 pos2);
    // `pos1` turned by `angle` degrees about `centerPos`: about the z axis, or about the y axis when
    // `yAxis`; the coordinate along the axis is the centre's.
    static qs::Vec3 GetRotPos(qs::Vec3 pos1, qs::Vec3 centerPos, float angle, bool yAxis);
    // From `startScale` to `originScale` in three steps of `time` seconds: stretched up by `degree`,
    // squashed by half of it, then settled.
    static void PuddingEffect(qs::GameObject* tf, qs::Vec3 originScale, qs::Vec3 startScale, float degree,
                              float time, qs::Ease ease);
};
