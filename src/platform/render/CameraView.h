#pragma once
// A camera as the passes need it: matrices, position and axes, background, planes. The main camera's
// perspective view of the port, or the UI camera's orthographic view of a canvas's 3D content.

#include "platform/render/Mat4.h"

namespace qs {
class Camera;
struct ScreenMapping;
} // namespace qs

namespace qs::render {

struct CameraView {
    Mat4 view;
    Mat4 projection;
    Mat4 viewProjection;
    Vec3 position;
    Quat rotation;
    Vec3 right, up, forward;
    Color background{0.45f, 0.72f, 0.9f, 1.0f};
    float fieldOfView = 60;
    float nearPlane = 0.3f;
    float farPlane = 1000;
    float aspect = 1;

    // The view of `camera` on a target of `width` x `height` pixels.
    static CameraView Of(const Camera& camera, int width, int height);
    // The straight view along +z from the world origin that shows a canvas's world space on a target of
    // `width` x `height` pixels exactly where `mapping` puts it on the screen.
    static CameraView Orthographic(const ScreenMapping& mapping, int width, int height);
};

} // namespace qs::render
