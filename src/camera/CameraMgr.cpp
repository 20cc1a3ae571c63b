#include "camera/CameraMgr.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "frame/Send.h"
#include "ui/framework/WindowMgr.h"

#include <algorithm>
#include <cmath>

namespace {
// Each notch is a step, started from the field of view of the moment, so notches of one frame end
// where the first does; the cap only keeps a runaway wheel from starting tweens by the thousand.
constexpr float FOV_RANGE = CameraMgr::CAMERA_MAX_FOV - CameraMgr::CAMERA_MIN_FOV;
constexpr int MAX_WHEEL_STEPS_PER_FRAME = static_cast<int>(FOV_RANGE / CameraMgr::CAMERA_FOV_SPEED) + 1;
} // namespace

void CameraMgr::Init() {
    Send::RegisterMsg(SendType::CameraToPoint, BroadcastCallBack::Of<&CameraMgr::OnCameraToPoint>(this));
}

void CameraMgr::Clear() {
    Send::UnregisterMsg(SendType::CameraToPoint, BroadcastCallBack::Of<&CameraMgr::OnCameraToPoint>(this));
}

void CameraMgr::InitCamera() {
    m_camera = qs::Camera::main();
    qs::Camera* camera = m_camera.Get();
    if (camera == nullptr) {
        qs::log::Warn("CameraMgr: the scene has no main camera; the view cannot be moved");
        return;
    }
    defaultPos = targetPos = camera->transform().position();
}

bool CameraMgr::OnlyTheMainScreenIsOpen() {
    return WindowMgr::Instance().openList.size() <= 1;
}

bool CameraMgr::CanCtrl() const {
    const qs::Camera* camera = m_camera.Get();
    return camera != nullptr && camera->enabled() && OnlyTheMainScreenIsOpen() && qs::Input::touchCount() < 2;
}

void CameraMgr::m_LateUpdate() {
    if (!m_camera) return;
    DragStep();
    PinchStep();
    WheelStep();
}

void CameraMgr::DragStep() {
    using qs::Input;
    const bool held = Input::GetMouseButton(0);
    if (CanCtrl() && !inDrag) {
        if (Input::GetMouseButtonDown(0) || (held && !anchored)) {
            downPos = Input::mousePosition();
            lastPos = targetPos;
            anchored = true;
        }
        if (held) {
            inputPos = Input::mousePosition();
            const auto w = static_cast<float>(std::max(qs::Screen::width, 1));
            const auto h = static_cast<float>(std::max(qs::Screen::height, 1));
            const float x = lastPos.x + smoothXSpeed * (inputPos.x - downPos.x) / w -
                            smoothZSpeed * (inputPos.y - downPos.y) / h;
            targetPos.x = qs::Clamp(x, min_x, max_x);
            // Past a limit the anchor moves with the finger, so the way back starts at once.
            if (targetPos.x != x) {
                downPos = inputPos;
                lastPos.x = targetPos.x;
            }
        }
    }
    if (!held) anchored = false;

    qs::Transform& t = m_camera->transform();
    t.SetPosition(qs::SmoothDamp(t.position(), targetPos, velocity, smoothTime, qs::Time::deltaTime));
}

void CameraMgr::PinchStep() {
    using qs::Input;
    const int touches = Input::touchCount();
    if (touches >= 2) {
        const qs::Touch t0 = Input::GetTouch(0);
        const qs::Touch t1 = Input::GetTouch(1);
        if (!inDrag) {
            lastTouch1 = t0;
            lastTouch2 = t1;
        }
        inDrag = true;
        const float d0 = qs::Distance(lastTouch1.position, lastTouch2.position);
        const float d1 = qs::Distance(t0.position, t1.position);
        // Fingers closer than when the pinch began widen the view; a pinch held apart from its start
        // keeps stepping every frame until a limit. Like the drag, it waits while another window is
        // open over the main screen (the fingers are still followed, so no drag starts afterwards).
        if (d0 - d1 != 0 && OnlyTheMainScreenIsOpen()) ChangeOrthSize(d0 - d1 > 0);
    } else if (touches == 0) {
        inDrag = false;
    }
}

void CameraMgr::WheelStep() {
    if (!CanCtrl()) {
        wheelRest = 0;
        return;
    }
    const float y = qs::Input::mouseScrollDelta().y;
    if (y == 0 || !std::isfinite(y)) return;
    // A turn the other way starts afresh instead of first paying back what the last one left.
    if ((y > 0) != (wheelRest > 0)) wheelRest = 0;
    wheelRest += y;
    const float whole = std::trunc(wheelRest);
    wheelRest -= whole;
    // Towards the player (negative y) widens the view, away from the player narrows it.
    const auto steps =
        static_cast<int>(std::min(std::fabs(whole), static_cast<float>(MAX_WHEEL_STEPS_PER_FRAME)));
    for (int i = 0; i < steps; ++i)
        ChangeOrthSize(whole < 0);
}

void CameraMgr::ChangeOrthSize(bool add) {
    qs::Camera* camera = m_camera.Get();
    if (camera == nullptr) return;
    const float to = qs::Clamp(camera->fieldOfView + (add ? CAMERA_FOV_SPEED : -CAMERA_FOV_SPEED),
                               CAMERA_MIN_FOV, CAMERA_MAX_FOV);
    // The camera owns the tween: once it is gone the tween ends without touching it.
    qs::TweenFloat([camera] { return camera->fieldOfView; }, [camera](float v) { camera->fieldOfView = v; },
                   to, CAMERA_CHANGE_TIME, camera);
}

void CameraMgr::OnCameraToPoint(MsgArgs _objs) {
    const qs::Vec3 p = ArgVec3(_objs, 0);
    targetPos.x = p.x + cameraCenterOffset.x;
    targetPos.z = p.z + cameraCenterOffset.z;
}
