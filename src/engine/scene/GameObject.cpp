#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneCalls.h"

#include <algorithm>

namespace qs {

GameObject::GameObject(std::string name) : objName(std::move(name)), xform(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    if (parent != nullptr) {
        GameObject& p = parent->gameObject();
        raw->parentObj = &p;
        raw->xform.parentXf = &p.xform;
        raw->isActiveInHierarchy = p.activeInHierarchy();
        raw->layer = p.layer;
        p.children.PushBack(std::move(go));
    } else {
        Scene::Current().RootList().PushBack(std::move(go));
    }
    return raw;
}

ChildList& GameObject::SiblingList() {
    return parentObj ? parentObj->children : Scene::Current().RootList();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner = this;
    c->ownerActive = &isActiveInHierarchy;
    components.push_back(std::move(component));
    // On an object destroyed already (or being destroyed), the component is destroyed with it: it takes
    // no calls, and it is never listed, since the scene frees it with its object at the end of the frame.
    if (IsDestroyed() || tearingDown) {
        c->MarkDestroyed();
        return;
    }
    Scene::Current().Register(c);
    if (!isActiveInHierarchy) return;
    c->awoken = true;
    scene_calls::Call(*c, "Awake", [c] { c->Awake(); });
    if (!c->IsDestroyed() && c->isActiveAndEnabled() && !c->reportedEnabled) {
        c->SetReported(true);
        scene_calls::Call(*c, "OnEnable", [c] { c->OnEnable(); });
    }
}

void GameObject::SetActive(bool active) {
    if (isActiveSelf == active || IsDestroyed()) return;
    isActiveSelf = active;
    RefreshActive(parentObj ? parentObj->activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && isActiveSelf;
    if (now == isActiveInHierarchy) {
        return;
    }
    isActiveInHierarchy = now;
    // Components hear of the change before the children do, as a parent wakes before its children.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->IsDestroyed()) continue;
        if (now) {
            if (!c->awoken) {
                c->awoken = true;
                scene_calls::Call(*c, "Awake", [c] { c->Awake(); });
            }
            if (!c->IsDestroyed() && c->isActiveAndEnabled() && !c->reportedEnabled) {
                c->SetReported(true);
                scene_calls::Call(*c, "OnEnable", [c] { c->OnEnable(); });
            }
        } else if (c->reportedEnabled) {
            c->SetReported(false);
            scene_calls::Call(*c, "OnDisable", [c] { c->OnDisable(); });
        }
        // A call above may have changed this object's state again; the newest call wins.
        if (isActiveInHierarchy != now) return;
    }
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->RefreshActive(isActiveInHierarchy);
}

void GameObject::MarkTreeDestroyed() {
    if (IsDestroyed() || tearingDown) return;
    tearingDown = true;
    // The calls below may destroy components and objects of this tree, add components or move children
    // away. What is destroyed meanwhile stays in these lists and is freed with this object, so the
    // component list only grows; the child list is looked at again after each child.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->IsDestroyed()) continue;
        if (c->reportedEnabled) {
            c->SetReported(false);
            scene_calls::Call(*c, "OnDisable", [c] { c->OnDisable(); });
        }
        if (c->awoken) scene_calls::Call(*c, "OnDestroy", [c] { c->OnDestroy(); });
        c->MarkDestroyed();
    }
    MarkDestroyed();
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject* child = children[i].get();
        if (child->IsDestroyed()) continue;
        child->MarkTreeDestroyed();
        // A child moved away during the calls shifts the others: start again from the first.
        if (i >= children.size() || children[i].get() != child) i = static_cast<size_t>(-1);
    }
}

void GameObject::Destroy(GameObject* go) {
    if (go == nullptr || go->IsDestroyed()) return;
    go->MarkTreeDestroyed();
    // Below an object that is being destroyed, the child stays in its list and is freed with it.
    if (go->parentObj != nullptr && go->parentObj->tearingDown) {
        Scene::Current().anyDestroyed = true;
        return;
    }
    if (std::unique_ptr<GameObject> owned = go->SiblingList().Take(go))
        Scene::Current().Bury(std::move(owned));
    Scene::Current().anyDestroyed = true;
}

void GameObject::Destroy(Component* component) {
    if (component == nullptr || component->IsDestroyed()) return;
    GameObject& go = component->gameObject();
    if (component->reportedEnabled) {
        component->SetReported(false);
        scene_calls::Call(*component, "OnDisable", [component] { component->OnDisable(); });
    }
    if (component->awoken)
        scene_calls::Call(*component, "OnDestroy", [component] { component->OnDestroy(); });
    component->MarkDestroyed();
    // On an object that is being destroyed, the component stays in its list and is freed with it.
    auto it = go.tearingDown ? go.components.end()
                             : std::find_if(go.components.begin(), go.components.end(),
                                            [&](const auto& p) { return p.get() == component; });
    if (it != go.components.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        go.components.erase(it);
        Scene::Current().Bury(std::move(owned));
    }
    Scene::Current().anyDestroyed = true;
}

} // namespace qs
