#pragma once
// Tweens: a value moved from where it is to a given end over a duration, along an easing curve, one
// step per frame. A tween reads its start value when it begins (after its delay) and sets the value
// through a setter, or moves a transform; a path tween moves an object along a smooth curve through
// points. The start functions below hand back a Tween handle, whose setters chain:
//
//   qs::TweenLocalScale(go, {1.2f, 1.2f, 1.2f}, 0.3f)
//       .SetEase(qs::Ease::OutBack)
//       .OnComplete([this] { Settle(); });
//
// The TweenManager keeps every tween in a pool and steps them once per frame after the routines;
// tweens begin on the manager's next step (a tween started during a frame's updates moves in that
// frame). A zero-duration tween sets its end value and completes on its first step. Starting a tween
// does not stop others on the same target: whoever starts a tween kills it when it is no longer
// wanted. Getters, setters and completions are stored inline, so starting and ending tweens in
// steady play does not allocate.

#include "engine/core/InlineFunction.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <memory>
#include <span>

namespace qs {

class GameObject;

// Which clock a tween runs on: game time (Time::deltaTime, stopped by Time::timeScale = 0) or real
// time (Time::unscaledDeltaTime), for menus that run while the game is paused.
enum class TweenClock : uint8_t { Scaled, Unscaled };

// A handle to a tween: a slot of the pool and the slot's generation. Once the tween has ended or was
// killed, and after its slot was reused, the handle is stale: queries answer false and every other
// call does nothing. A default-made handle is stale from the start.
class Tween {
public:
    Tween() = default;

    bool IsNull() const { return generation == 0; }
    // Started and not yet ended or killed, paused or not. A tween whose owner was destroyed is over.
    bool IsActive() const;
    // Active and not paused (also while it waits out its delay).
    bool IsPlaying() const;

    // Setters return the handle, so that they chain after a start function.
    Tween SetEase(Ease ease) const;
    // Eases by a custom curve; the curve stays alive with the tween.
    Tween SetEase(std::shared_ptr<const AnimationCurve> curve) const;
    // Seconds to wait before the tween begins; only while it has not begun yet.
    Tween SetDelay(float seconds) const;
    // Speed of this tween's time relative to its clock; a change while it runs applies to the rest.
    Tween SetTimeScale(float scale) const;
    Tween SetClock(TweenClock clock) const;
    // Runs once, when the tween reaches its end, after its end value was set; not when it is killed
    // without completing, nor when its owner was destroyed.
    Tween OnComplete(Action action) const;

    void Pause() const;
    void Play() const;
    // Ends the tween where it is. With `complete` it first jumps to its end value and runs its
    // completion.
    void Kill(bool complete = false) const;

    friend bool operator==(Tween, Tween) = default;

private:
    friend class TweenManager;
    Tween(uint32_t slot, uint32_t generation) : slot(slot), generation(generation) {}

    uint32_t slot = 0;
    uint32_t generation = 0;
};

// Tweens through a getter and a setter. With an `owner` (the component or object the setter writes
// to) the tween ends silently once the owner is destroyed, without calling the getter or setter again;
// an owner destroyed already ends it on its first step.
Tween TweenFloat(InlineFunction<float()> get, InlineFunction<void(float)> set, float to, float duration,
                 Object* owner = nullptr);
Tween TweenVec2(InlineFunction<Vec2()> get, InlineFunction<void(Vec2)> set, Vec2 to, float duration,
                Object* owner = nullptr);
Tween TweenVec3(InlineFunction<Vec3()> get, InlineFunction<void(Vec3)> set, Vec3 to, float duration,
                Object* owner = nullptr);
Tween TweenColor(InlineFunction<Color()> get, InlineFunction<void(Color)> set, Color to, float duration,
                 Object* owner = nullptr);

// Tweens of an object's transform; the tween ends silently when the object is destroyed.
Tween TweenPosition(Ref<GameObject> target, Vec3 to, float duration);
Tween TweenLocalPosition(Ref<GameObject> target, Vec3 to, float duration);
Tween TweenLocalScale(Ref<GameObject> target, Vec3 to, float duration);

// Moves an object's world position along a Catmull-Rom curve from where it is when the tween begins
// through each of `points`, at constant speed along the curve (before easing), ending exactly on the
// last point. The object's rotation is left alone.
Tween TweenPath(Ref<GameObject> target, std::span<const Vec3> points, float duration,
                int samplesPerSegment = 10);

} // namespace qs
