#pragma once
// The player's view of the port. One finger (or the mouse) drags the main camera along the quay:
// only its x moves, within [min_x, max_x], and the camera follows its target on a critically damped
// spring. Two fingers (or the wheel) zoom it: each step tweens the field of view by CAMERA_FOV_SPEED
// degrees within [CAMERA_MIN_FOV, CAMERA_MAX_FOV]. It runs after all other frame work (the start-up
// component's late driver). The drag and the wheel wait while a window is open over the main screen
// (the tutorial's hand counts), and the camera still eases to where it was heading.

#include "engine/core/Math.h"
#include "engine/input/Touch.h"
#include "engine/scene/Object.h"
#include "frame/MsgArgs.h"
#include "frame/Singleton.h"

namespace qs {
class Camera;
}

class CameraMgr : public Singleton<CameraMgr> {
public:
    // Seconds of one field-of-view step.
    static constexpr float CAMERA_CHANGE_TIME = 0.5f;
    static constexpr float CAMERA_MIN_FOV = 50;
    static constexpr float CAMERA_MAX_FOV = 80;
    // Degrees of one step.
    static constexpr float CAMERA_FOV_SPEED = 8;

    void Init();
    void Clear();
    // Takes the scene's main camera as the level placed it; its position is the drag's start.
    void InitCamera();
    void m_LateUpdate();
    // Whether the player may drag or scroll now: a camera, no window over the main screen, and at
    // most one finger down.
    // At most one window is open: the main screen.
    static bool OnlyTheMainScreenIsOpen();
    bool CanCtrl() const;
    // Starts a field-of-view step: wider (`add`) or narrower, within the limits.
    void ChangeOrthSize(bool add);
    // Centres the view on a world point (objs[0], a position), beyond the drag's limits if need be.
    void OnCameraToPoint(MsgArgs _objs);

    // True from the moment two fingers touch until no finger does; meanwhile one finger never drags.
    bool inDrag = false;
    // From a point looked at to the camera's position.
    qs::Vec3 cameraCenterOffset{0, 34.47f, -20};
    float min_x = -100;
    float max_x = -10;
    qs::Ref<qs::Camera> m_camera;
    // Screen pixels of the pointer: where the drag was anchored, and where it is now.
    qs::Vec2 downPos{};
    qs::Vec2 inputPos{};
    qs::Vec3 defaultPos{};
    // The target when the drag was anchored.
    qs::Vec3 lastPos{};
    // Where the camera is heading.
    qs::Vec3 targetPos{};
    qs::Vec3 velocity{};
    // World units of x for a drag across the whole screen's width, and down its whole height.
    float smoothXSpeed = 20;
    float smoothZSpeed = 40;
    float smoothTime = 0.2f;
    // The two touches as they were when the pinch began.
    qs::Touch lastTouch1{};
    qs::Touch lastTouch2{};

private:
    void DragStep();
    void PinchStep();
    void WheelStep();

    // The current hold of the primary pointer has an anchor. A press made while the camera was not
    // under control (a window was open, say) has none, and gets one when control comes back.
    bool anchored = false;
    // Wheel movement not yet worth a whole notch (precise wheels and touchpads send fractions).
    float wheelRest = 0;
};
