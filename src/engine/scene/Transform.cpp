#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace qs {

Transform* Transform::parent() const {
    GameObject* p = owner->parentObject();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPos) : localPos;
}

void Transform::SetPosition(Vec3 world) {
    Transform* p = parent();
    localPos = p ? p->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * localRot : localRot;
}

void Transform::SetRotation(Quat world) {
    Transform* p = parent();
    localRot = Normalize(p ? Inverse(p->rotation()) * world : world);
}

Vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Scale(p->lossyScale(), localScl) : localScl;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 inParent = localPos + localRot * Scale(localScl, local);
    Transform* p = parent();
    return p ? p->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Transform* p = parent();
    Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vec3 v = Inverse(localRot) * (inParent - localPos);
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safeDiv(v.x, localScl.x), safeDiv(v.y, localScl.y), safeDiv(v.z, localScl.z)};
}

void Transform::SetParent(Transform* newParent, WorldStays stays) {
    GameObject* newParentObj = newParent ? &newParent->gameObject() : nullptr;
    if (newParentObj == owner) return;
    // A node cannot go below its own descendant.
    if (newParent != nullptr && newParent->IsChildOf(*this)) return;

    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();

    auto& from = owner->SiblingList();
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == owner; });
    if (it == from.end()) return;
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);

    owner->parentObj = newParentObj;
    owner->SiblingList().push_back(std::move(self));

    if (stays == WorldStays::Yes) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3::One();
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        localScl = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                    safeDiv(worldScale.z, parentScale.z)};
    }
    owner->RefreshActive(newParentObj ? newParentObj->activeInHierarchy() : true);
}

int Transform::childCount() const {
    return static_cast<int>(owner->children.size());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner->children[static_cast<size_t>(index)]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (const auto& child : node->owner->children) {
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
    const auto& list = owner->SiblingList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == owner) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = owner->SiblingList();
    int from = GetSiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    std::unique_ptr<GameObject> self = std::move(list[static_cast<size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(owner->SiblingList().size()) - 1);
}

void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

} // namespace qs
