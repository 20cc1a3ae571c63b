/*
 * Works out world placements on demand and moves nodes about the hierarchy. The local setters mark
 * a subtree stale through MarkMoved; the next read calls Refresh, which reads the parent's
 * placement first and so climbs as far as the stale ancestors reach. World rotation and the
 * inverse have flags of their own and wait until they are asked for. The world-space setters
 * convert into the parent's space and then use the local setters, so they mark the subtree in the
 * same way.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace qs {

void Transform::RefreshLocalAxes() const {
    // The rotation as a matrix, its columns scaled: cheaper than three rotated vectors.
    const Quat q = localRot;
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Holds for a unit quaternion. A quarter turn about z has zz = wz = 0.5, so the x axis becomes
    // (0, 1, 0), and with an x scale of 2 it is (0, 2, 0).
    localAxisX = Vec3{1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)} * localScl.x;
    localAxisY = Vec3{2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)} * localScl.y;
    localAxisZ = Vec3{2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)} * localScl.z;
    localAxesStale = false;
}

namespace {
// Where a local offset lands in world space under a placement's axes. Both refreshes take the origin
// through this one function, so the two ways give the same bits.
inline Vec3 Along(const Vec3& axisX, const Vec3& axisY, const Vec3& axisZ, Vec3 v) {
    return axisX * v.x + axisY * v.y + axisZ * v.z;
}
} // namespace

void Transform::Refresh() const {
    // The inverse flag is left alone on this path: the inverse is built from the axes, and the
    // origin is subtracted separately when a point is converted.
    if (stale == Stale::Origin) {
        RefreshOrigin();
        return;
    }
    if (localAxesStale) RefreshLocalAxes();
    const Vec3 ax = localAxisX, ay = localAxisY, az = localAxisZ;
    if (const Transform* p = parentXf) {
        const WorldPlacement& pw = p->World();
        world.axisX = Along(pw.axisX, pw.axisY, pw.axisZ, ax);
        world.axisY = Along(pw.axisX, pw.axisY, pw.axisZ, ay);
        world.axisZ = Along(pw.axisX, pw.axisY, pw.axisZ, az);
        // The offset is measured along the parent's scaled axes: under an unrotated parent at x =
        // 10 with scale 2, a local x of 3 lands at 16.
        world.origin = pw.origin + Along(pw.axisX, pw.axisY, pw.axisZ, localPos);
        world.scale = Scale(pw.scale, localScl);
        // The old rotation stays in `world` but no longer counts; rotation() calls World() before
        // it tests this flag, so a move is noticed there.
        rotationStale = true;
    } else {
        world = {ax, ay, az, localPos, localRot, localScl};
        rotationStale = false;
    }
    stale = Stale::No;
    inverseStale = true;
}

void Transform::RefreshOrigin() const {
    if (const Transform* p = parentXf) {
        const WorldPlacement& pw = p->World();
        world.origin = pw.origin + Along(pw.axisX, pw.axisY, pw.axisZ, localPos);
    } else {
        world.origin = localPos;
    }
    stale = Stale::No;
}

void Transform::RefreshRotation() const {
    // Climbs through the parent's rotation(), which refreshes each stale ancestor on the way and
    // keeps its result for the siblings.
    world.rotation = parentXf ? parentXf->rotation() * localRot : localRot;
    rotationStale = false;
}

void Transform::MarkMoved(Stale how) {
    // A node marked Origin still passes All on to its children, but a node already at All stops
    // the walk. That is sound because both refreshes bring the parent up to date before clearing
    // their own mark, so no child is ever fresher than its parent.
    if (stale >= how) return;
    stale = how;
    for (const auto& child : owner->children)
        child->transform().MarkMoved(how);
}

void Transform::SetPosition(Vec3 world) {
    Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
    Transform* p = parent();
    // World rotation is the parent's times the local one, so the parent's inverse goes on the
    // left.
    SetLocalRotation(p ? Inverse(p->rotation()) * world : world);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    const WorldPlacement& w = World();
    return w.origin + w.axisX * local.x + w.axisY * local.y + w.axisZ * local.z;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const WorldPlacement& w = World();
    if (inverseStale) {
        // The inverse of the axes' matrix: its rows are the cross products of the other two columns.
        inverse.yz = Cross(w.axisY, w.axisZ);
        inverse.zx = Cross(w.axisZ, w.axisX);
        inverse.xy = Cross(w.axisX, w.axisY);
        // With axes of length 2, 3 and 4 along x, y and z, yz is (12, 0, 0) and the determinant
        // 24; an offset of (2, 0, 0) then gives 24 / 24 = 1 on local x.
        const float det = Dot(w.axisX, inverse.yz);
        // With a zero determinant the reciprocal below is useless, and this flag keeps it from
        // being read.
        inverseByChain = det == 0 || !std::isfinite(det);
        inverse.reciprocal = 1.0f / det;
        inverseStale = false;
    }
    // Undoing each level in turn gives 0 on an axis scaled to nothing.
    if (inverseByChain) return InverseTransformPointByChain(world);
    const InversePlacement& inv = inverse;
    const Vec3 d = world - w.origin;
    return Vec3{Dot(d, inv.yz), Dot(d, inv.zx), Dot(d, inv.xy)} * inv.reciprocal;
}

Vec3 Transform::InverseTransformPointByChain(Vec3 world) const {
    Transform* p = parent();
    // The outermost ancestor is undone first; each level then removes its own position, rotation
    // and scale, in that order.
    Vec3 inParent = p ? p->InverseTransformPointByChain(world) : world;
    Vec3 v = Inverse(localRot) * (inParent - localPos);
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(v.x, localScl.x), safeDiv(v.y, localScl.y), safeDiv(v.z, localScl.z)};
}

void Transform::SetParent(Transform* newParent, WorldStays stays) {
    GameObject* newParentObj = newParent ? &newParent->gameObject() : nullptr;
    if (newParentObj == owner) return;
    // A node cannot go below its own descendant.
    if (newParent != nullptr && newParent->IsChildOf(*this)) return;

    // Read before the links change: afterwards these would be worked out under the new parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();

    // Taken out while parentObj still names the old parent, because SiblingList() is asked again
    // below for the new list. Between the two, `self` alone owns the object.
    std::unique_ptr<GameObject> self = owner->SiblingList().Take(owner);
    if (!self) return;

    owner->parentObj = newParentObj;
    parentXf = newParent;
    owner->SiblingList().PushBack(std::move(self));
    MarkMoved(Stale::All);

    if (stays == WorldStays::Yes) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3::One();
        // A world scale of 6 under a parent scale of 2 becomes 3 locally; under a parent scale of
        // 0 it stays 6.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)});
    }
    for (size_t i = 0; i < owner->components.size(); ++i) {
        Component* c = owner->components[i].get();
        if (!c->IsDestroyed()) c->OnTransformParentChanged();
    }
    // The new parent may be inactive where the old one was not, or the reverse; a root counts as
    // having an active parent.
    owner->RefreshActive(newParentObj ? newParentObj->activeInHierarchy() : true);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b/" finds the same node as "a/b", and an empty path
        // gives this node itself.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (const auto& child : node->owner->children) {
            // The first live child of that name is taken for good: if the rest of the path fails
            // below it, later children of the same name are not tried.
            if (!child->IsDestroyed() && child->name() == part) {
                next = &child->transform();
                break;
            }
        }
        if (next == nullptr) return nullptr;
        node = next;
    }
    return const_cast<Transform*>(node);
}

int Transform::GetSiblingIndex() const {
    // An object missing from its list reports 0, the same as the first sibling.
    return std::max(owner->SiblingList().IndexOf(owner), 0);
}

void Transform::SetSiblingIndex(int index) {
    ChildList& list = owner->SiblingList();
    int from = list.IndexOf(owner);
    if (from < 0) return;
    // In a list of 4, an index of 9 becomes 3 and -1 becomes 0.
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    std::unique_ptr<GameObject> self = list.Take(owner);
    // `to` is the final place, counted after the removal: moving A to 2 in A, B, C leaves B, C,
    // and inserting at 2 gives B, C, A.
    list.Insert(static_cast<size_t>(to), std::move(self));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(owner->SiblingList().size()) - 1);
}

void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// A node counts as its own child here, which SetParent's check for cycles also covers.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

} // namespace qs
