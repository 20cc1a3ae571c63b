/*
 * Works out an element's rectangle from its parent's and converts points between it and the
 * screen. Changes to anchors, pivot or size raise a generation counter shared by all elements,
 * which marks every cached placement stale. Queries call Sync before they read the cache; it
 * brings the parent up to date first, then recomputes the reference point and the rectangle. Awake
 * enters the element in a shared registry, which it leaves on OnDestroy or destruction.
 */
#include "engine/ui/RectTransform.h"

#include "engine/content/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Clipper.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace qs {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}
Vec2 LerpEach(Vec2 a, Vec2 b, Vec2 t) {
    return {Lerp(a.x, b.x, t.x), Lerp(a.y, b.y, t.y)};
}

} // namespace

std::vector<RectTransform*>& RectTransform::Registry() {
    // Never destroyed: elements of a scene torn down at exit still unregister themselves.
    static std::vector<RectTransform*>& all = *[] {
        auto* v = new std::vector<RectTransform*>();
        v->reserve(1024);
        return v;
    }();
    return all;
}

uint32_t& RectTransform::LayoutGeneration() {
    static uint32_t generation = 1;
    return generation;
}

void RectTransform::InvalidateAll() {
    // Skips 0 when the counter wraps round, as 0 is what an element that was never synced holds.
    if (++LayoutGeneration() == 0) ++LayoutGeneration();
}

RectTransform::~RectTransform() {
    Unregister();
}

// Fills the gap with the last entry, so removal needs no search but changes the order: taking A
// from A, B, C leaves C, B, and C gets index 0. The index of -1 makes a second call, from the
// destructor after OnDestroy, do nothing.
void RectTransform::Unregister() {
    if (registryIndex < 0) return;
    auto& all = Registry();
    RectTransform* last = all.back();
    all[static_cast<size_t>(registryIndex)] = last;
    last->registryIndex = registryIndex;
    all.pop_back();
    registryIndex = -1;
}

// The class is final, so the exact test misses no derived type. A destroyed component is passed
// over, and Require then adds a new one.
RectTransform* RectTransform::Of(const GameObject& go) {
    // An exact type test is far cheaper than a dynamic_cast through every component. The program is
    // linked statically, so a type has one type_info object and comparing addresses is exact (their ==
    // compares the names' characters whenever the addresses differ).
    const std::type_info& wanted = typeid(RectTransform);
    for (const auto& c : go.Components()) {
        const Component& component = *c;
        if (&typeid(component) == &wanted && !component.IsDestroyed())
            return static_cast<RectTransform*>(c.get());
    }
    return nullptr;
}

RectTransform& RectTransform::Require(GameObject& go) {
    if (RectTransform* rt = Of(go)) return *rt;
    return *go.AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    auto& all = Registry();
    registryIndex = static_cast<int>(all.size());
    all.push_back(this);
    Sync();
}

void RectTransform::OnDestroy() {
    Unregister();
}

bool& RectTransform::ReparentedSinceAsked() {
    static bool reparented = false;
    return reparented;
}

void RectTransform::OnTransformParentChanged() {
    if (placed && transform().parent() != syncedParent) ReparentedSinceAsked() = true;
}

bool RectTransform::AnyReparented() {
    bool any = ReparentedSinceAsked();
    ReparentedSinceAsked() = false;
    return any;
}

void RectTransform::Sync() const {
    Transform& t = transform();
    Transform* parent = t.parent();
    // The parent is compared as well, because Transform::SetParent can move the element without
    // raising the generation.
    if (placed && syncedGeneration == LayoutGeneration() && parent == syncedParent) return;
    syncedGeneration = LayoutGeneration();

    RectTransform* pr = nullptr;
    // An empty link is looked up again on each stale sync, so a RectTransform added to the parent
    // later is found.
    if (!placed || parent != syncedParent || !parentRect) {
        pr = parent ? Of(parent->gameObject()) : nullptr;
        parentRect = pr;
    } else {
        pr = parentRect.Get();
    }
    // Without a parent rectangle the box is empty: the reference point is the origin and the size
    // is sizeDelta alone.
    Rect parentBox{};
    if (pr != nullptr) parentBox = pr->rect();

    // In a 200 by 100 parent with a centred pivot the box starts at (-100, -50), so anchors both
    // at (1, 1) give (100, 50). If the parent widens to 300, x becomes 150 and the element moves
    // right by 50.
    Vec2 reference = parentBox.min() + Mul(parentBox.size(), LerpEach(aMin, aMax, pivotFraction));
    Vec3 local = t.localPosition();
    if (!placed) {
        if (pendingAnchored) {
            local.x = reference.x + pendingAnchored->x;
            local.y = reference.y + pendingAnchored->y;
            t.SetLocalPosition(local);
            pendingAnchored.reset();
        }
    } else if (parent == syncedParent && pr == placedAgainst && reference != refPoint) {
        // The parent's rectangle changed under us: keep the anchored position.
        local.x += reference.x - refPoint.x;
        local.y += reference.y - refPoint.y;
        t.SetLocalPosition(local);
    }
    // The next sync shifts the element only if the parent and its RectTransform are still these;
    // after a move elsewhere the local position stands.
    placed = true;
    syncedParent = parent;
    placedAgainst = pr;
    refPoint = reference;

    // A 200 wide parent with anchors 0 to 1 and a sizeDelta of -20 gives a width of 180; a pivot
    // of 0.5 puts the left edge at -90.
    Vec2 size = Mul(parentBox.size(), aMax - aMin) + sizeDeltaValue;
    cachedRect = {-pivotFraction.x * size.x, -pivotFraction.y * size.y, size.x, size.y};
}

void RectTransform::SetAnchorsKeepingPosition(Vec2 min, Vec2 max, Vec2 pivot) {
    if (min == aMin && max == aMax && pivot == pivotFraction) return;
    Sync();
    // Read under the old anchors and written back against the new reference point. Without the
    // invalidation in between, the second Sync would return early and keep the old point.
    Vec2 anchored = anchoredPosition();
    aMin = min;
    aMax = max;
    pivotFraction = pivot;
    InvalidateAll();
    Sync();
    SetAnchoredPosition(anchored);
}

void RectTransform::SetAnchorMin(Vec2 value) {
    SetAnchorsKeepingPosition(value, aMax, pivotFraction);
}
void RectTransform::SetAnchorMax(Vec2 value) {
    SetAnchorsKeepingPosition(aMin, value, pivotFraction);
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    SetAnchorsKeepingPosition(min, max, pivotFraction);
}
void RectTransform::SetPivot(Vec2 value) {
    SetAnchorsKeepingPosition(aMin, aMax, value);
}

void RectTransform::SetSizeDelta(Vec2 value) {
    if (value == sizeDeltaValue) return;
    sizeDeltaValue = value;
    InvalidateAll();
    Sync();
}

void RectTransform::SetSize(Vec2 size) {
    Sync();
    RectTransform* pr = parentRect.Get();
    Vec2 parentSize = pr != nullptr ? pr->rect().size() : Vec2{};
    // Takes away what the anchors already span: for a width of 150 in a 200 wide parent with
    // anchors 0 to 1, sizeDelta becomes -50.
    SetSizeDelta(size - Mul(parentSize, aMax - aMin));
}

Vec2 RectTransform::anchoredPosition() const {
    Sync();
    Vec3 p = transform().localPosition();
    return Vec2{p.x, p.y} - refPoint;
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
    Sync();
    Transform& t = transform();
    Vec3 p = t.localPosition();
    t.SetLocalPosition({refPoint.x + value.x, refPoint.y + value.y, p.z});
}

Rect RectTransform::rect() const {
    Sync();
    return cachedRect;
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
    Rect r = rect();
    const Transform& t = transform();
    corners[0] = t.TransformPoint({r.x, r.y, 0});
    corners[1] = t.TransformPoint({r.x, r.y + r.height, 0});
    corners[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0});
    corners[3] = t.TransformPoint({r.x + r.width, r.y, 0});
}

Rect RectTransform::ScreenRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    const ScreenMapping m = screenMapping();
    Vec2 p = m.WorldToScreen(c[0]);
    float minX = p.x, maxX = p.x, minY = p.y, maxY = p.y;
    for (int i = 1; i < 4; ++i) {
        p = m.WorldToScreen(c[i]);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool RectTransform::ScreenToLocal(Vec2 screenPoint, Vec2& localPoint) const {
    Sync();
    // Both render modes look along +z: cast that ray through the world point under the screen point
    // into the rectangle's plane. It starts at the element's own depth: the UI camera's units are small
    // against canvas units, and a start far from the plane would lose the precision of the hit.
    const Transform& t = transform();
    Vec3 w = screenMapping().ScreenToWorld(screenPoint);
    w.z = t.position().z;
    Vec3 origin = t.InverseTransformPoint(w);
    Vec3 along = t.InverseTransformPoint(w + Vec3::Forward()) - origin;
    // A ray parallel to the plane meets it only if it lies in it; the ray's start then serves as
    // the hit.
    if (std::fabs(along.z) < 1e-6f) {
        if (std::fabs(origin.z) > 1e-6f) return false;
        localPoint = {origin.x, origin.y};
        return true;
    }
    // Local z reaches 0 at s: with origin.z 4 and along.z 2, s is -2, so a hit behind the start
    // counts too.
    float s = -origin.z / along.z;
    localPoint = {origin.x + along.x * s, origin.y + along.y * s};
    return true;
}

Vec2 RectTransform::LocalToScreen(Vec2 localPoint) const {
    Sync();
    return screenMapping().WorldToScreen(transform().TransformPoint({localPoint.x, localPoint.y, 0}));
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
    Vec2 local;
    return ScreenToLocal(screenPoint, local) && rect().Contains(local);
}

void RectTransform::SetParent(Transform* parent, WorldStays stays) {
    // Read before the move, while the offset still refers to the old parent.
    Vec2 anchored = anchoredPosition();
    transform().SetParent(parent, stays);
    InvalidateAll();
    if (stays == WorldStays::No) SetAnchoredPosition(anchored);
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        RectTransform* rt = Of(t->gameObject());
        if (rt == nullptr) continue;
        Canvas* c = rt->canvasLink.Get();
        if (c != nullptr && c->enabled()) return c;
    }
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    return Canvas::RootOf(transform());
}

ScreenMapping RectTransform::screenMapping() const {
    const Canvas* root = rootCanvas();
    return root != nullptr ? root->screenMapping() : ScreenMapping::Overlay();
}

bool RectTransform::LoadFields(const nlohmann::json& fields, std::string& error) {
    FieldReader r(fields, error);
    Vec2 anchored{};
    // Asked separately, because a missing anchoredPosition would otherwise look like (0, 0) and
    // move the element.
    bool hasAnchored = fields.is_object() && fields.contains("anchoredPosition");
    r.Vec2("anchorMin", aMin)
        .Vec2("anchorMax", aMax)
        .Vec2("pivot", pivotFraction)
        .Vec2("sizeDelta", sizeDeltaValue)
        .Vec2("anchoredPosition", anchored)
        .Enabled(*this);
    if (!r.Finish()) return false;
    if (hasAnchored) pendingAnchored = anchored;
    InvalidateAll();
    // Before the first placement the position waits for Sync; afterwards it is set at once, and
    // the invalidation above makes it count from the new anchors.
    if (placed && pendingAnchored) {
        SetAnchoredPosition(*pendingAnchored);
        pendingAnchored.reset();
    }
    return true;
}

} // namespace qs
