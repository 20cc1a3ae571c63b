#pragma once
// A named node of the scene: its transform, its components and its children, all owned by it.
// Root objects are owned by the Scene. Destruction is immediate for handles and calls; the memory
// is released at the end of the frame, so code that is running keeps valid pointers until then.

#include "engine/scene/ChildList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

class Scene;
struct TemplateNode;
struct Template;

class GameObject final : public Object {
public:
    // Makes an active object, a child of `parent` (a root of the current scene when null).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Destroys the object, its components and its children.
    static void Destroy(GameObject* go);
    static void Destroy(Component* component);

    ~GameObject() override;

    const std::string& name() const { return objName; }
    void SetName(std::string name) { objName = std::move(name); }
    Transform& transform() { return xform; }
    const Transform& transform() const { return xform; }

    bool activeSelf() const { return isActiveSelf; }
    bool activeInHierarchy() const { return isActiveInHierarchy; }
    void SetActive(bool active);

    // Render layer, a small number the renderer and cameras read.
    int layer = 0;
    // Survives a change of scene.
    bool persistent = false;

private:
    // Beside the flag above, in the room its alignment leaves: an object is a node of every scene, and
    // the port has thousands.
    bool isActiveSelf = true;
    bool isActiveInHierarchy = true;
    // Set when destruction of this object begins, before its components hear of it.
    bool tearingDown = false;

public:
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds a component that was made elsewhere (by the content loader, say).
    Component* AddComponent(std::unique_ptr<Component> component) {
        Component* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    T* GetOrAddComponent() {
        if (T* t = GetComponent<T>()) return t;
        return AddComponent<T>();
    }
    // First T on this object or a descendant, depth first; inactive ones only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !isActiveInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !isActiveInHierarchy) return;
        for (const auto& c : components)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& child : children)
            child->GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // The content node this object was made from, when it was made from a template, and the
    // template that holds it (kept alive with the object).
    const TemplateNode* sourceNode = nullptr;
    std::shared_ptr<const Template> sourceTemplate;

private:
    friend class Transform;
    friend class Scene;
    friend class SceneBuilder;
    friend class ChildList;

    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    void RefreshActive(bool parentActive);
    void MarkTreeDestroyed();
    GameObject* parentObject() const { return parentObj; }
    ChildList& SiblingList();

    std::string objName;
    Transform xform;
    GameObject* parentObj = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    ChildList children;
    // Where this object sits in its sibling list's storage (ChildList keeps it).
    size_t listIndex = 0;
};

inline int Transform::childCount() const {
    return static_cast<int>(owner->children.size());
}

inline Transform* Transform::GetChild(int index) const {
    const ChildList& list = owner->children;
    if (static_cast<unsigned>(index) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(index)]->xform;
}

} // namespace qs
