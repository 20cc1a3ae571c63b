#pragma once
// The scene: its root objects and every component in creation order, which is the order of the
// per-frame calls. One scene is current at a time; the player loop drives it. The frame phases walk
// only the components that have something to do: those waiting for their Start, and the enabled and
// active ones that take frame calls, each listed when it becomes enabled and dropped when it stops.

#include "engine/scene/ComponentList.h"
#include "engine/scene/GameObject.h"

#include <memory>
#include <vector>

namespace qs {

class Scene {
public:
    static Scene& Current();
    // Destroys everything and starts an empty scene (tests, and the end of the program).
    static void ResetCurrent();

    Scene();
    ~Scene();

    const ChildList& Roots() const { return roots; }
    GameObject* FindRoot(std::string_view name) const;
    // An object by "/" path from the roots ("Canvas/NormalPanel"), active or not.
    GameObject* Find(std::string_view path) const;

    template <typename T>
    T* FindComponentOfType() const {
        for (Component* c : all)
            if (c != nullptr && !c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }

    // The frame phases, in the order the player loop runs them.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    // Frees what was destroyed during the frame.
    void ReleaseDestroyed();

    void BroadcastApplicationQuit();
    void BroadcastApplicationFocus(bool focus);

    // Removes every object that is not persistent, as a change of scene does.
    void UnloadNonPersistent();

    size_t ComponentCount() const { return all.size(); }
    // Components that take Update and LateUpdate calls now.
    size_t UpdatingCount() const { return updating.Size(); }

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;

    void Register(Component* c) {
        c->order = nextOrder++;
        all.push_back(c);
    }
    // A component became enabled and active, or stopped being so.
    void Enlist(Component* c);
    void Delist(Component* c);
    void Bury(std::unique_ptr<GameObject> go) { graveyard.push_back(std::move(go)); }
    void Bury(std::unique_ptr<Component> c) { componentGraveyard.push_back(std::move(c)); }
    ChildList& RootList() { return roots; }

    ChildList roots;
    std::vector<Component*> all;
    // Enabled and active components that have not started yet.
    ComponentList pendingStarts;
    // Enabled and active components that take frame calls.
    ComponentList updating;
    uint32_t nextOrder = 0;
    std::vector<std::unique_ptr<GameObject>> graveyard;
    std::vector<std::unique_ptr<Component>> componentGraveyard;
    bool anyDestroyed = false;
};

} // namespace qs
