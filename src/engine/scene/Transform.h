#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent, and the
// world placement that follows from its ancestors. The hierarchy itself is kept by GameObject. The
// world placement is worked out when first read and kept until this node or an ancestor moves: a
// move marks the node and its descendants stale, and a stale node's descendants are always at least
// as stale, so marking stops where it meets one. A move of the position alone leaves every world axis
// below it as it was, so it marks only the origins stale: a ship's subtree, carried along the quay
// each frame, then takes only its parents' origins again.

#include "engine/core/Math.h"

#include <string_view>

namespace qs {

class GameObject;

enum class WorldStays { Yes, No };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner(&owner) {}

    GameObject& gameObject() const { return *owner; }

    Vec3 localPosition() const { return localPos; }
    void SetLocalPosition(Vec3 p) {
        if (p == localPos) return;
        localPos = p;
        MarkMoved(Stale::Origin);
    }
    Quat localRotation() const { return localRot; }
    void SetLocalRotation(Quat q) {
        localRot = Normalize(q);
        localAxesStale = true;
        MarkMoved(Stale::All);
    }
    Vec3 localEulerAngles() const { return ToEuler(localRot); }
    void SetLocalEulerAngles(Vec3 degrees) {
        localRot = FromEuler(degrees);
        localAxesStale = true;
        MarkMoved(Stale::All);
    }
    Vec3 localScale() const { return localScl; }
    void SetLocalScale(Vec3 s) {
        if (s == localScl) return;
        localScl = s;
        localAxesStale = true;
        MarkMoved(Stale::All);
    }

    Vec3 position() const { return World().origin; }
    void SetPosition(Vec3 world);
    Quat rotation() const {
        const WorldPlacement& w = World();
        if (rotationStale) RefreshRotation();
        return w.rotation;
    }
    void SetRotation(Quat world);
    Vec3 eulerAngles() const { return ToEuler(rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(FromEuler(degrees)); }
    // Product of the scales of this node and its ancestors.
    Vec3 lossyScale() const { return World().scale; }

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }

    Transform* parent() const { return parentXf; }
    // Moves the object under `newParent` (nullptr: a root of the scene), keeping its world placement
    // or its local values, and places it last among its new siblings.
    void SetParent(Transform* newParent, WorldStays stays = WorldStays::Yes);
    // Inline, defined in GameObject.h beside the child list they read.
    inline int childCount() const;
    // nullptr when `index` is out of range.
    inline Transform* GetChild(int index) const;
    // The descendant at a path of names separated by "/", relative to this node; nullptr if absent.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform& ancestor) const;

private:
    // How much of the world placement must be worked out again. Ordered: a node is never less stale
    // than its parent.
    enum class Stale : unsigned char { No, Origin, All };

    // The world placement: the images of the local axes (scaled), the origin, and the rotation and
    // scale as products up the chain (the rotation as of its last read).
    struct WorldPlacement {
        Vec3 axisX{1, 0, 0};
        Vec3 axisY{0, 1, 0};
        Vec3 axisZ{0, 0, 1};
        Vec3 origin{};
        Quat rotation{};
        Vec3 scale{1, 1, 1};
    };
    // What undoing the world placement takes: the cross products of the axes, which are the rows of
    // the inverse matrix times its determinant, and one over the determinant. Kept with the placement,
    // since the nodes whose world positions are set (objects under a resting root) mostly have a parent
    // that stands still.
    struct InversePlacement {
        Vec3 yz, zx, xy;
        float reciprocal = 1;
    };
    const WorldPlacement& World() const {
        if (stale != Stale::No) Refresh();
        return world;
    }
    void Refresh() const;
    // Only the origin moved, here or up the chain: the axes, scale, rotation and inverse still hold.
    void RefreshOrigin() const;
    void RefreshLocalAxes() const;
    // The world rotation is worked out only when read: most nodes that move are only ever asked where
    // they are.
    void RefreshRotation() const;
    // This node moved, or its parent changed: its world placement and its descendants' go stale.
    void MarkMoved(Stale how);
    Vec3 InverseTransformPointByChain(Vec3 world) const;

    friend class GameObject;

    GameObject* owner;
    // The parent object's transform, kept with GameObject's parent link.
    Transform* parentXf = nullptr;
    Vec3 localPos{};
    Quat localRot{};
    Vec3 localScl{1, 1, 1};
    mutable WorldPlacement world;
    // The local rotation as a matrix, its columns scaled, kept until the rotation or the scale changes:
    // a node carried by a moving parent (all that a ship carries) only takes it through the parent's.
    mutable Vec3 localAxisX{1, 0, 0};
    mutable Vec3 localAxisY{0, 1, 0};
    mutable Vec3 localAxisZ{0, 0, 1};
    mutable InversePlacement inverse;
    mutable Stale stale = Stale::All;
    mutable bool localAxesStale = true;
    // Set whenever the world axes are worked out again.
    mutable bool inverseStale = true;
    // A zero scale somewhere up the chain leaves no inverse matrix.
    mutable bool inverseByChain = false;
    mutable bool rotationStale = true;
};

} // namespace qs
