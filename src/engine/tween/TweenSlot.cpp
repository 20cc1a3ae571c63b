/*
 * Carries out the work of one tween. Step uses up the delay first, Begin then reads the start
 * value, and from there each call eases the progress and hands it to SetAt, which writes through
 * the slot's setter or to the owner's transform. Values of up to four floats share one packed
 * form, so a single blend serves them; a path asks its polyline for a point instead. The slot's
 * kind picks the accessor type, so kind and access must agree.
 */
#include "engine/tween/TweenSlot.h"

#include "engine/scene/GameObject.h"

namespace qs::tween_detail {
namespace {

Vec2 ToVec2(const Values& p) {
    return {p.v[0], p.v[1]};
}
Vec3 ToVec3(const Values& p) {
    return {p.v[0], p.v[1], p.v[2]};
}
Color ToColor(const Values& p) {
    return {p.v[0], p.v[1], p.v[2], p.v[3]};
}

// The tweened object of a transform or path tween; its owner is that object.
Transform* TargetTransform(const TweenSlot& s) {
    auto* go = static_cast<GameObject*>(s.owner.Get());
    return go != nullptr ? &go->transform() : nullptr;
}

template <typename T>
T Read(const TweenSlot& s) {
    // get_if gives null when the variant holds another type, and the result is used unchecked, so
    // T must match the slot's kind.
    return std::get_if<Access<T>>(&s.access)->get();
}

template <typename T>
void Write(const TweenSlot& s, T value) {
    std::get_if<Access<T>>(&s.access)->set(value);
}

float Eased(const TweenSlot& s, float progress) {
    // A curve, when set, takes precedence over the ease.
    return s.curve ? s.curve->Evaluate(progress) : Evaluate(s.ease, progress);
}

} // namespace

Values Pack(float v) {
    return {{v, 0, 0, 0}};
}
Values Pack(Vec2 v) {
    return {{v.x, v.y, 0, 0}};
}
Values Pack(Vec3 v) {
    return {{v.x, v.y, v.z, 0}};
}
Values Pack(Color v) {
    return {{v.r, v.g, v.b, v.a}};
}

bool OwnerGone(const TweenSlot& s) {
    // The owner reads null both when there was none and when it was destroyed; hasOwner tells the
    // two apart.
    return s.hasOwner && s.owner.Get() == nullptr;
}

void Begin(TweenSlot& s) {
    // Set before the getter runs: if the getter kills this tween, the phase it leaves must survive
    // for Step to see.
    s.phase = Phase::Running;
    s.elapsed = 0;
    switch (s.kind) {
    case Kind::Float:
        s.from = Pack(Read<float>(s));
        break;
    case Kind::Vec2:
        s.from = Pack(Read<Vec2>(s));
        break;
    case Kind::Vec3:
        s.from = Pack(Read<Vec3>(s));
        break;
    case Kind::Color:
        s.from = Pack(Read<Color>(s));
        break;
    case Kind::Position:
        if (Transform* t = TargetTransform(s)) s.from = Pack(t->position());
        break;
    case Kind::LocalPosition:
        if (Transform* t = TargetTransform(s)) s.from = Pack(t->localPosition());
        break;
    case Kind::LocalScale:
        if (Transform* t = TargetTransform(s)) s.from = Pack(t->localScale());
        break;
    case Kind::Path:
        if (Transform* t = TargetTransform(s)) {
            s.from = Pack(t->position());
            // The first point is a placeholder until now, so the list must not be empty here.
            s.path->points.front() = t->position();
            s.path->path.Build(s.path->points, s.path->samplesPerSegment);
        }
        break;
    }
}

void SetAt(TweenSlot& s, float eased) {
    // The end value is set as given, not as start + (end - start) * 1, which can round off it.
    Values v = s.to;
    if (eased != 1.0f)
        for (int i = 0; i < 4; ++i)
            v.v[i] = Lerp(s.from.v[i], s.to.v[i], eased);
    switch (s.kind) {
    case Kind::Float:
        Write<float>(s, v.v[0]);
        return;
    case Kind::Vec2:
        Write<Vec2>(s, ToVec2(v));
        return;
    case Kind::Vec3:
        Write<Vec3>(s, ToVec3(v));
        return;
    case Kind::Color:
        Write<Color>(s, ToColor(v));
        return;
    case Kind::Position:
        if (Transform* t = TargetTransform(s)) t->SetPosition(ToVec3(v));
        return;
    case Kind::LocalPosition:
        if (Transform* t = TargetTransform(s)) t->SetLocalPosition(ToVec3(v));
        return;
    case Kind::LocalScale:
        if (Transform* t = TargetTransform(s)) t->SetLocalScale(ToVec3(v));
        return;
    case Kind::Path:
        if (Transform* t = TargetTransform(s)) t->SetPosition(s.path->path.PointAt(eased));
        return;
    }
}

void SetEnd(TweenSlot& s) {
    // The end goes through the easing too: a curve that finishes at 0 leaves the value at its
    // start.
    SetAt(s, Eased(s, 1.0f));
}

bool Step(TweenSlot& s, double dt, double& left) {
    left = 0;
    if (s.phase == Phase::Delay) {
        s.delayLeft -= dt;
        if (s.delayLeft > END_TOLERANCE) return true;
        // Time past the delay counts as movement: with 0.010 left and a dt of 0.016, the tween
        // starts 0.006 seconds in.
        dt = s.delayLeft < 0 ? -s.delayLeft : 0.0;
        Begin(s);
        // The getter may have killed its own tween.
        if (s.phase != Phase::Running) return false;
    }
    s.elapsed += dt;
    if (s.elapsed >= double(s.duration) - END_TOLERANCE) {
        // With a duration of 0.5, an elapsed 0.51 leaves 0.01 for the caller to hand on; an end
        // reached early within the tolerance leaves 0.
        left = s.elapsed > s.duration ? s.elapsed - s.duration : 0.0;
        s.finishing = true;
        SetEnd(s);
        return false;
    }
    SetAt(s, Eased(s, float(s.elapsed / s.duration)));
    return true;
}

} // namespace qs::tween_detail
