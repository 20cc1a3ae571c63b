/*
 * Holds the one current scene and runs its components through each frame. Enlist puts a component
 * on the list waiting for Start and, if it wants frame calls, on the updating list. RunStarts
 * takes components off the first list, while the two update passes walk the second. Destroyed
 * objects stay in the graveyards until ReleaseDestroyed, so the frame's remaining calls finish
 * before their memory goes.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/SceneCalls.h"

#include <algorithm>

namespace qs {

namespace {
std::unique_ptr<Scene>& CurrentSlot() {
    static std::unique_ptr<Scene> scene;
    return scene;
}
} // namespace

Scene& Scene::Current() {
    auto& slot = CurrentSlot();
    if (!slot) slot = std::make_unique<Scene>();
    return *slot;
}

void Scene::ResetCurrent() {
    auto& slot = CurrentSlot();
    if (slot) {
        // Destroy while the scene is still current: components may look it up as they go.
        while (!slot->roots.empty())
            GameObject::Destroy(slot->roots.back().get());
        slot->ReleaseDestroyed();
    }
    slot = std::make_unique<Scene>();
}

Scene::Scene() {
    all.reserve(1024);
    graveyard.reserve(64);
    componentGraveyard.reserve(64);
}

Scene::~Scene() = default;

GameObject* Scene::FindRoot(std::string_view name) const {
    for (const auto& r : roots)
        if (!r->IsDestroyed() && r->name() == name) return r.get();
    return nullptr;
}

GameObject* Scene::Find(std::string_view path) const {
    // "Canvas/A/B" gives the root "Canvas" and the rest "A/B"; without a slash the whole path is
    // the root's name. Only the first live root of that name is searched.
    size_t slash = path.find('/');
    GameObject* root = FindRoot(path.substr(0, slash));
    if (root == nullptr || slash == std::string_view::npos) return root;
    Transform* t = root->transform().Find(path.substr(slash + 1));
    return t ? &t->gameObject() : nullptr;
}

void Scene::Enlist(Component* c) {
    if (!c->started) pendingStarts.Add(c, c->order);
    if (c->WantsUpdate()) updating.Add(c, c->order);
}

void Scene::Delist(Component* c) {
    if (!c->started) pendingStarts.Remove(c, c->order);
    if (c->WantsUpdate()) updating.Remove(c, c->order);
}

void Scene::RunStarts() {
    pendingStarts.Walk([this](Component* c) {
        // Off the list and marked started before the call: a Start that throws is not run again,
        // and one that disables its component makes Delist look only at the updating list.
        pendingStarts.Remove(c, c->order);
        c->started = true;
        scene_calls::Call(*c, "Start", [c] { c->Start(); });
    });
}

void Scene::RunUpdates() {
    updating.Walk([](Component* c) {
        // Enlist fills both lists at once, so a component enabled after RunStarts is met here
        // unstarted and has to wait for its Start.
        if (c->started) scene_calls::Call(*c, "Update", [c] { c->Update(); });
    });
}

void Scene::RunLateUpdates() {
    updating.Walk([](Component* c) {
        if (c->started) scene_calls::Call(*c, "LateUpdate", [c] { c->LateUpdate(); });
    });
}

void Scene::ReleaseDestroyed() {
    if (!anyDestroyed) return;
    anyDestroyed = false;
    // Must come before the graveyards are cleared, since the test reads IsDestroyed through these
    // raw pointers.
    all.erase(
        std::remove_if(all.begin(), all.end(), [](Component* c) { return c == nullptr || c->IsDestroyed(); }),
        all.end());
    // Children of a buried object are freed with it; `all` no longer points at any of them.
    graveyard.clear();
    componentGraveyard.clear();
}

void Scene::BroadcastApplicationQuit() {
    // By index, with the size read anew each turn: a handler that creates components makes `all`
    // grow, which would invalidate iterators.
    for (size_t i = 0; i < all.size(); ++i) {
        Component* c = all[i];
        if (c == nullptr || c->IsDestroyed() || !c->awoken) continue;
        scene_calls::Call(*c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    }
}

void Scene::BroadcastApplicationFocus(bool focus) {
    for (size_t i = 0; i < all.size(); ++i) {
        Component* c = all[i];
        if (c == nullptr || c->IsDestroyed() || !c->awoken) continue;
        scene_calls::Call(*c, "OnApplicationFocus", [c, focus] { c->OnApplicationFocus(focus); });
    }
}

void Scene::UnloadNonPersistent() {
    for (size_t i = roots.size(); i-- > 0;) {
        // Going from the back keeps the lower indices valid as roots leave the list; the bound is
        // tested again in case one Destroy removes several.
        if (i < roots.size() && !roots[i]->persistent) GameObject::Destroy(roots[i].get());
    }
}

} // namespace qs
