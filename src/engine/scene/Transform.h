#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent, and the
// world placement that follows from its ancestors. The hierarchy itself is kept by GameObject.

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
    void SetLocalPosition(Vec3 p) { localPos = p; }
    Quat localRotation() const { return localRot; }
    void SetLocalRotation(Quat q) { localRot = Normalize(q); }
    Vec3 localEulerAngles() const { return ToEuler(localRot); }
    void SetLocalEulerAngles(Vec3 degrees) { localRot = FromEuler(degrees); }
    Vec3 localScale() const { return localScl; }
    void SetLocalScale(Vec3 s) { localScl = s; }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 eulerAngles() const { return ToEuler(rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(FromEuler(degrees)); }
    // Product of the scales of this node and its ancestors.
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }

    Transform* parent() const;
    // Moves the object under `newParent` (nullptr: a root of the scene), keeping its world placement
    // or its local values, and places it last among its new siblings.
    void SetParent(Transform* newParent, WorldStays stays = WorldStays::Yes);
    int childCount() const;
    Transform* GetChild(int index) const;
    // The descendant at a path of names separated by "/", relative to this node; nullptr if absent.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform& ancestor) const;

private:
    GameObject* owner;
    Vec3 localPos{};
    Quat localRot{};
    Vec3 localScl{1, 1, 1};
};

} // namespace qs
