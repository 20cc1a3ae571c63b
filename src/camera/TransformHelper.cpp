/*
 * Stateless helpers for positions and for one scale animation. WorldToCanvas projects through the
 * main camera and hands the pixel position to ScreenToCanvas, which scales it to the canvas and
 * moves the origin to its centre.
 */
#include "camera/TransformHelper.h"

#include "engine/core/Screen.h"
#include "engine/scene/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/UIRootTwoD.h"

#include <cmath>

qs::Vec3 TransformHelper::ScreenToCanvas(qs::Vec3 screenPos) {
    // Without a canvas the screen's own size is used, so the scale is 1 and only the origin
    // shifts.
    float w = static_cast<float>(qs::Screen::width), h = static_cast<float>(qs::Screen::height);
    UIRootTwoD* root = UIRootTwoD::Instance();
    qs::GameObject* canvas = root ? root->normalCanvas.Get() : nullptr;
    if (canvas != nullptr)
        if (auto* rt = qs::RectTransform::Of(*canvas)) {
            qs::Vec2 size = rt->size();
            w = size.x;
            h = size.y;
        }
    float W = static_cast<float>(qs::Screen::width), H = static_cast<float>(qs::Screen::height);
    // With a screen 1000 wide and a canvas 2000 wide, x = 750 becomes 2 * 750 - 1000 = 500.
    return {w / W * screenPos.x - w * 0.5f, h / H * screenPos.y - h * 0.5f, 0};
}

qs::Vec3 TransformHelper::WorldToCanvas(qs::Vec3 worldPos) {
    qs::Camera* camera = qs::Camera::main();
    // With no camera the result is minus half the canvas size on both axes, a corner and not the
    // centre.
    if (camera == nullptr) return ScreenToCanvas({0, 0, 0});
    return ScreenToCanvas(camera->WorldToScreenPoint(worldPos));
}

float TransformHelper::Distance(qs::Vec3 pos1, qs::Vec3 pos2) {
    float dx = pos1.x - pos2.x, dz = pos1.z - pos2.z;
    return std::sqrt(dx * dx + dz * dz);
}

qs::Vec3 TransformHelper::GetRotPos(qs::Vec3 pos1, qs::Vec3 centerPos, float angle, bool yAxis) {
    // Degrees to radians.
    float a = angle * 0.017453292f;
    float c = std::cos(a), s = std::sin(a);
    qs::Vec3 d = pos1 - centerPos;
    // At 90 degrees an offset of (0, 1) from the centre becomes (-1, 0).
    if (!yAxis) return {d.x * c - d.y * s + centerPos.x, d.x * s + d.y * c + centerPos.y, centerPos.z};
    return {d.x * c - d.z * s + centerPos.x, centerPos.y, d.x * s + d.z * c + centerPos.z};
}

void TransformHelper::PuddingEffect(qs::GameObject* tf, qs::Vec3 originScale, qs::Vec3 startScale,
                                    float degree, float time, qs::Ease ease) {
    if (tf == nullptr) return;
    tf->transform().SetLocalScale(startScale);
    // The later steps start from callbacks, when the object may be gone, so they capture a
    // reference and not the raw pointer.
    qs::Ref<qs::GameObject> target = tf;
    // For a scale of 1 and a `degree` of 0.2 this is (0.8, 1.2, 0.8), and the next step is (1.1,
    // 0.9, 1.1).
    qs::Vec3 stretched = originScale + qs::Vec3{-degree, degree, -degree};
    qs::Vec3 squashed = originScale + qs::Vec3{degree / 2, -degree / 2, degree / 2};
    qs::TweenLocalScale(target, stretched, time)
        .SetEase(ease)
        .OnComplete([target, squashed, originScale, time, ease] {
            qs::TweenLocalScale(target, squashed, time)
                .SetEase(ease)
                .OnComplete([target, originScale, time, ease] {
                    qs::TweenLocalScale(target, originScale, time).SetEase(ease);
                });
        });
}
