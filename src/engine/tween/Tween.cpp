/*
 * Starts tweens and implements the handle that controls them. A start function checks its
 * arguments, takes a slot from the TweenManager and fills in the duration, owner, end value and
 * access or path; the manager's later steps do the moving. Handle methods look the slot up again
 * on each call and keep no pointer to it, so a stale handle finds nothing and the call has no
 * effect. Arguments are checked before a slot is taken, so a refused start leaves nothing to give
 * back.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace qs {

using tween_detail::Kind;

namespace tween_detail {

// Makes the slot of a new tween; start functions go through here.
struct Starter {
    // NaN fails the comparison too and becomes 0.
    static float CheckedDuration(float duration) {
        if (duration >= 0) return duration;
        log::Warn("tween duration {} is negative; using 0", duration);
        return 0;
    }

    static Tween Start(Kind kind, float duration, Object* owner, TweenSlot*& slot) {
        Tween tween = TweenManager::Instance().Acquire(kind, slot);
        slot->duration = CheckedDuration(duration);
        // A Ref made from an object destroyed already reads empty, so such a tween ends at once.
        slot->owner = owner;
        // Kept apart from the Ref, which reads empty both for no owner and for a destroyed one.
        slot->hasOwner = owner != nullptr;
        return tween;
    }

    template <typename T>
    static Tween Accessed(Kind kind, InlineFunction<T()>&& get, InlineFunction<void(T)>&& set, T to,
                          float duration, Object* owner) {
        // The default handle returned here is stale, so setters chained after a failed start do
        // nothing.
        if (!get || !set) {
            log::Error("tween needs a getter and a setter");
            return {};
        }
        TweenSlot* slot = nullptr;
        Tween tween = Start(kind, duration, owner, slot);
        // Acquire left access empty; the type emplaced here has to agree with the kind passed to
        // Start.
        slot->access.template emplace<Access<T>>(Access<T>{std::move(get), std::move(set)});
        slot->to = Pack(to);
        return tween;
    }

    static Tween Transformed(Kind kind, Ref<GameObject> target, Vec3 to, float duration) {
        GameObject* go = target.Get();
        if (go == nullptr) {
            log::Error("tween target is null or destroyed");
            return {};
        }
        TweenSlot* slot = nullptr;
        // The target is its own tween's owner, which is what ends the tween when the object is
        // destroyed.
        Tween tween = Start(kind, duration, go, slot);
        slot->to = Pack(to);
        return tween;
    }

    static Tween Path(Ref<GameObject> target, std::span<const Vec3> points, float duration, int samples) {
        GameObject* go = target.Get();
        if (go == nullptr) {
            log::Error("tween target is null or destroyed");
            return {};
        }
        // Needed before points.back() is read below.
        if (points.empty()) {
            log::Error("tween path has no points");
            return {};
        }
        if (samples < 1) {
            log::Warn("tween path needs at least 1 sample per segment, not {}; using 1", samples);
            samples = 1;
        }
        TweenSlot* slot = nullptr;
        Tween tween = Start(Kind::Path, duration, go, slot);
        // Also records the buffer's index in the slot, which Retire uses to hand the buffer back
        // to the pool.
        slot->path = TweenManager::Instance().AcquirePath(slot->pathIndex);
        // The first point is a place for the object's position when the tween begins.
        slot->path->points.resize(1);
        // A reused buffer may still hold an earlier path; the resize to 1 has cut that off, so
        // these points start at index 1. Three given points make four entries.
        slot->path->points.insert(slot->path->points.end(), points.begin(), points.end());
        slot->path->samplesPerSegment = samples;
        slot->to = Pack(points.back());
        return tween;
    }
};

} // namespace tween_detail

using tween_detail::Starter;

bool Tween::IsActive() const {
    auto* s = TweenManager::Instance().Find(*this);
    // The owner is checked here as well because a slot whose owner is gone stays in its running
    // phase until the manager's next step retires it.
    return s != nullptr && !tween_detail::OwnerGone(*s);
}

bool Tween::IsPlaying() const {
    auto* s = TweenManager::Instance().Find(*this);
    return s != nullptr && !tween_detail::OwnerGone(*s) && !s->paused;
}

Tween Tween::SetEase(Ease ease) const {
    if (auto* s = TweenManager::Instance().Find(*this)) {
        s->ease = ease;
        // Without this a curve set earlier would stay in the slot beside the new ease.
        s->curve.reset();
    }
    return *this;
}

Tween Tween::SetEase(std::shared_ptr<const AnimationCurve> curve) const {
    // The named ease is left in the slot, so a null pointer just takes the curve away again.
    if (auto* s = TweenManager::Instance().Find(*this)) s->curve = std::move(curve);
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    auto* s = TweenManager::Instance().Find(*this);
    if (s == nullptr || s->phase != tween_detail::Phase::Delay) return *this;
    // The negated test catches NaN along with negative values.
    if (!(seconds >= 0)) {
        log::Warn("tween delay {} is negative; using 0", seconds);
        seconds = 0;
    }
    // Replaces the remaining wait and does not add to it: delays of 1 and then 2 leave 2 seconds.
    s->delayLeft = seconds;
    return *this;
}

Tween Tween::SetTimeScale(float scale) const {
    auto* s = TweenManager::Instance().Find(*this);
    if (s == nullptr) return *this;
    if (!(scale >= 0)) {
        log::Warn("tween time scale {} is negative; using 0", scale);
        scale = 0;
    }
    // A scale of 0 gives the tween steps of zero length, yet IsPlaying still answers true, unlike
    // after Pause.
    s->timeScale = scale;
    return *this;
}

Tween Tween::SetClock(TweenClock clock) const {
    if (auto* s = TweenManager::Instance().Find(*this)) s->clock = clock;
    return *this;
}

Tween Tween::OnComplete(Action action) const {
    // A tween holds one action, so a second call replaces the first. On a stale handle the action
    // is dropped without running.
    if (auto* s = TweenManager::Instance().Find(*this)) s->onComplete = std::move(action);
    return *this;
}

void Tween::Pause() const {
    // Only sets a flag that the manager reads at each step, after its owner check, so a paused
    // tween still ends when its owner is destroyed.
    if (auto* s = TweenManager::Instance().Find(*this)) s->paused = true;
}

void Tween::Play() const {
    if (auto* s = TweenManager::Instance().Find(*this)) s->paused = false;
}

void Tween::Kill(bool complete) const {
    // The handle goes stale during this call, though the slot itself is reused only after the
    // manager compacts its list. With complete, a tween still in its delay is begun first and then
    // set to its end.
    TweenManager::Instance().Kill(*this, complete);
}

Tween TweenFloat(InlineFunction<float()> get, InlineFunction<void(float)> set, float to, float duration,
                 Object* owner) {
    // The four accessor forms differ only in value type; change the Kind and the template argument
    // together.
    return Starter::Accessed<float>(Kind::Float, std::move(get), std::move(set), to, duration, owner);
}

Tween TweenVec2(InlineFunction<Vec2()> get, InlineFunction<void(Vec2)> set, Vec2 to, float duration,
                Object* owner) {
    return Starter::Accessed<Vec2>(Kind::Vec2, std::move(get), std::move(set), to, duration, owner);
}

Tween TweenVec3(InlineFunction<Vec3()> get, InlineFunction<void(Vec3)> set, Vec3 to, float duration,
                Object* owner) {
    return Starter::Accessed<Vec3>(Kind::Vec3, std::move(get), std::move(set), to, duration, owner);
}

Tween TweenColor(InlineFunction<Color()> get, InlineFunction<void(Color)> set, Color to, float duration,
                 Object* owner) {
    return Starter::Accessed<Color>(Kind::Color, std::move(get), std::move(set), to, duration, owner);
}

Tween TweenPosition(Ref<GameObject> target, Vec3 to, float duration) {
    return Starter::Transformed(Kind::Position, target, to, duration);
}

Tween TweenLocalPosition(Ref<GameObject> target, Vec3 to, float duration) {
    return Starter::Transformed(Kind::LocalPosition, target, to, duration);
}

Tween TweenLocalScale(Ref<GameObject> target, Vec3 to, float duration) {
    return Starter::Transformed(Kind::LocalScale, target, to, duration);
}

Tween TweenPath(Ref<GameObject> target, std::span<const Vec3> points, float duration, int samplesPerSegment) {
    return Starter::Path(target, points, duration, samplesPerSegment);
}

} // namespace qs
