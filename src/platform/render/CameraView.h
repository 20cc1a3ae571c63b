#pragma once
// The main camera as the passes need it: matrices, position and axes, background, planes.

#include "platform/render/Mat4.h"

namespace qs {
class Camera;
}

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
};

} // namespace qs::render
