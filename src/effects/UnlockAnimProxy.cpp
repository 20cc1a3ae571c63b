/*
 * Hides child pieces, displaces or shrinks them, and lets each tween back after a delay, ending in
 * a squash. Both entry points note the resting position or scale before changing it and give
 * ShowAfter a function that starts the matching tween. ShowAfter does the shared part: show, ease
 * in, then FallGroundEffect. The squash is two independent chains of three tweens, one for x and
 * one for y.
 */
#include "effects/UnlockAnimProxy.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "frame/ToolMgr.h"

namespace {

bool IsZero(qs::Vec3 s) {
    return s.x == 0 && s.y == 0 && s.z == 0;
}

// One axis (x or y) of a piece's local scale.
struct ScaleAxis {
    qs::Ref<qs::GameObject> piece;
    int axis = 0;
};

// Step `step` (0, 1, 2) of one axis of the squash towards `to[step]`; each step starts the next when
// it completes.
void SquashStep(ScaleAxis target, int step, float a, float b, float c) {
    constexpr qs::Ease eases[] = {qs::Ease::OutSine, qs::Ease::InSine, qs::Ease::OutSine};
    const float to = step == 0 ? a : step == 1 ? b : c;
    auto get = [target]() {
        qs::GameObject* go = target.piece.Get();
        if (go == nullptr) return 0.0f;
        qs::Vec3 s = go->transform().localScale();
        return target.axis == 0 ? s.x : s.y;
    };
    auto set = [target](float v) {
        qs::GameObject* go = target.piece.Get();
        if (go == nullptr) return;
        // The whole scale is read again just before writing, because the x and y chains run at the
        // same time and each must keep the other's value.
        qs::Vec3 s = go->transform().localScale();
        (target.axis == 0 ? s.x : s.y) = v;
        go->transform().SetLocalScale(s);
    };
    qs::Tween tween = qs::TweenFloat(get, set, to, UnlockAnimProxy::SQUASH_STEP_SECONDS, target.piece.Get())
                          .SetEase(eases[step]);
    if (step < 2)
        tween.OnComplete([target, step, a, b, c] {
            if (target.piece) SquashStep(target, step + 1, a, b, c);
        });
}

// After `delay` seconds the piece shows and starts its motion (`move` starts the tween), eased in, and
// squashes when the motion ends; `action` runs as the piece shows.
template <typename Move>
void ShowAfter(qs::Ref<qs::GameObject> piece, float delay, Move move, const std::function<void()>& action) {
    ToolMgr::Instance().DelayCallBack(
        [piece, move, action] {
            qs::GameObject* target = piece.Get();
            if (target == nullptr) return;
            target->SetActive(true);
            move(piece).SetEase(qs::Ease::InSine).OnComplete([piece] {
                if (qs::GameObject* landed = piece.Get()) UnlockAnimProxy::FallGroundEffect(&landed->transform());
            });
            // The default action is empty, and calling an empty std::function throws.
            if (action) action();
        },
        delay);
}

} // namespace

void UnlockAnimProxy::UnlockStartAnim(std::function<void()> action) {
    qs::Transform& self = transform();
    for (int i = 0; i < self.childCount(); ++i) {
        qs::Transform* child = self.GetChild(i);
        if (child == nullptr || IsZero(child->localScale())) continue;
        // This is the world position at rest; it must be read before the lift below, as the tween
        // returns to it.
        const qs::Vec3 start = child->position();
        qs::GameObject& go = child->gameObject();
        go.SetActive(false);
        const float delay = qs::Random::Range(MIN_DELAY, MAX_DELAY);
        const float height = qs::Random::Range(MIN_HEIGHT, MAX_HEIGHT);
        child->SetPosition(start + qs::Vec3{0, height, 0});
        ShowAfter(
            &go, delay, [start](qs::Ref<qs::GameObject> p) { return qs::TweenPosition(p, start, FALL_SECONDS); },
            action);
    }
}

void UnlockAnimProxy::UnlockStartUpAnim(std::function<void()> action) {
    qs::Transform& self = transform();
    for (int i = 0; i < self.childCount(); ++i) {
        qs::Transform* child = self.GetChild(i);
        if (child == nullptr) continue;
        qs::GameObject& go = child->gameObject();
        // A piece with zero scale has no size to grow back to.
        if (!go.activeSelf() || IsZero(child->localScale())) continue;
        const qs::Vec3 start = child->localScale();
        go.SetActive(false);
        child->SetLocalScale({0, 0, 0});
        // Skipped children still count: if child 1 is left out, children 0 and 2 start at 0.1 s
        // and 0.3 s.
        ShowAfter(
            &go, static_cast<float>(i + 1) * GROW_STEP_SECONDS,
            [start](qs::Ref<qs::GameObject> p) { return qs::TweenLocalScale(p, start, FALL_SECONDS); }, action);
    }
}

void UnlockAnimProxy::FallGroundEffect(qs::Transform* childTF) {
    if (childTF == nullptr) return;
    const qs::Vec3 s = childTF->localScale();
    const qs::Vec3 a = s / 20.0f;
    qs::Ref<qs::GameObject> piece = &childTF->gameObject();
    // With x and y at 1, x goes to 0.95, 1.05 and 1 while y goes to 1.05, 0.95 and 1. The last
    // goal is the noted value itself, so no error builds up.
    SquashStep({piece, 0}, 0, s.x - a.x, s.x + a.x, s.x);
    SquashStep({piece, 1}, 0, s.y + a.y, s.y - a.y, s.y);
}
