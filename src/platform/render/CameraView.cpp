/*
 * Reduces a camera to the matrices, axes and planes the render passes read. Of takes them from a
 * scene camera's transform and lens, while Orthographic derives them from a screen mapping and
 * looks straight along +z. In both, viewProjection applies the view first and the projection
 * second.
 */
#include "platform/render/CameraView.h"

#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ScreenMapping.h"

#include <algorithm>

namespace qs::render {

CameraView CameraView::Of(const Camera& camera, int width, int height) {
    CameraView v;
    const Transform& t = camera.transform();
    v.position = t.position();
    v.rotation = t.rotation();
    v.right = v.rotation * Vec3::Right();
    v.up = v.rotation * Vec3::Up();
    v.forward = v.rotation * Vec3::Forward();
    v.background = camera.backgroundColor;
    v.fieldOfView = camera.fieldOfView;
    // Keeps near above zero and far beyond near, as the perspective matrix divides by their
    // difference: planes of 0 and 0 become 0.001 and 0.011.
    v.nearPlane = std::max(camera.nearClipPlane, 1e-3f);
    v.farPlane = std::max(camera.farClipPlane, v.nearPlane + 1e-2f);
    v.aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    v.view = InverseRigid(v.position, v.rotation);
    v.projection = PerspectiveLH(v.fieldOfView, v.aspect, v.nearPlane, v.farPlane);
    v.viewProjection = v.projection * v.view;
    return v;
}

CameraView CameraView::Orthographic(const ScreenMapping& mapping, int width, int height) {
    CameraView v;
    v.position = Vec3::Zero();
    v.rotation = Quat::Identity();
    v.right = Vec3::Right();
    v.up = Vec3::Up();
    v.forward = Vec3::Forward();
    v.fieldOfView = 0;
    v.nearPlane = mapping.nearZ;
    v.farPlane = mapping.farZ;
    v.aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const float unit = mapping.pixelsPerUnit > 0 ? 1 / mapping.pixelsPerUnit : 1.0f;
    // With 100 pixels per unit and the origin at pixel (200, 100), left is -2 and bottom is -1; a
    // target 800 pixels wide then ends at 6.
    const float left = -mapping.origin.x * unit, bottom = -mapping.origin.y * unit;
    const float right = left + static_cast<float>(std::max(width, 1)) * unit;
    const float top = bottom + static_cast<float>(std::max(height, 1)) * unit;
    v.view = Mat4::Identity();
    v.projection = OrthoLH(left, right, bottom, top, v.nearPlane, v.farPlane);
    v.viewProjection = v.projection;
    return v;
}

} // namespace qs::render
