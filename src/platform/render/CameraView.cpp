#include "platform/render/CameraView.h"

#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"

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
    v.nearPlane = std::max(camera.nearClipPlane, 1e-3f);
    v.farPlane = std::max(camera.farClipPlane, v.nearPlane + 1e-2f);
    v.aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    v.view = InverseRigid(v.position, v.rotation);
    v.projection = PerspectiveLH(v.fieldOfView, v.aspect, v.nearPlane, v.farPlane);
    v.viewProjection = v.projection * v.view;
    return v;
}

} // namespace qs::render
