#pragma once
// The scene: its root objects and every component in creation order, which is the order of the
// per-frame calls. One scene is current at a time; the player loop drives it.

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

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots; }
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

private:
    friend class GameObject;
    friend class Transform;

    void Register(Component* c) { all.push_back(c); }
    void Bury(std::unique_ptr<GameObject> go) { graveyard.push_back(std::move(go)); }
    void Bury(std::unique_ptr<Component> c) { componentGraveyard.push_back(std::move(c)); }
    std::vector<std::unique_ptr<GameObject>>& RootList() { return roots; }

    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<Component*> all;
    std::vector<std::unique_ptr<GameObject>> graveyard;
    std::vector<std::unique_ptr<Component>> componentGraveyard;
    bool anyDestroyed = false;
};

} // namespace qs
