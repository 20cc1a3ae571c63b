#include "engine/scene/GameObject.h"
#include "scene/FoundationTest.h"

using qs::GameObject;
using qs::Ref;

class SceneDestroy : public FoundationTest {};

TEST_F(SceneDestroy, RefsReadEmptyAfterDestroyEvenOnceTheSlotIsReused) {
    GameObject* go = GameObject::Create("Old");
    auto* probe = go->AddComponent<LifecycleProbe>("p");
    Ref<GameObject> goRef = go;
    Ref<LifecycleProbe> probeRef = probe;
    uint32_t oldSlot = go->Slot();
    ASSERT_TRUE(goRef);
    ASSERT_EQ(probeRef.Get(), probe);

    GameObject::Destroy(go);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(probeRef.Get(), nullptr);
    EXPECT_EQ(qs::Scene::Current().FindRoot("Old"), nullptr);

    Frames(1);
    // Objects are made until one lands in the freed slot (the free list gives slots back newest first).
    GameObject* reused = nullptr;
    for (int i = 0; i < 8 && reused == nullptr; ++i) {
        GameObject* fresh = GameObject::Create("New");
        if (fresh->Slot() == oldSlot) reused = fresh;
    }
    ASSERT_NE(reused, nullptr) << "the freed slot was not reused";
    Ref<GameObject> freshRef = reused;
    EXPECT_FALSE(goRef);
    EXPECT_EQ(goRef.Get(), nullptr);
    EXPECT_EQ(freshRef.Get(), reused);
    EXPECT_FALSE(goRef == freshRef);
}

TEST_F(SceneDestroy, DestroyingAnObjectEmptiesRefsToItsChildrenAndTheirComponents) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", &root->transform());
    Ref<GameObject> childRef = child;
    Ref<LifecycleProbe> componentRef = child->AddComponent<LifecycleProbe>("c");
    GameObject::Destroy(root);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(LifecycleProbe::Journal(),
              (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnDestroy"}));
}

TEST_F(SceneDestroy, MemoryIsFreedOnlyAtTheEndOfTheFrame) {
    bool freed = false;
    GameObject* go = GameObject::Create("Doomed");
    auto* probe = go->AddComponent<LifecycleProbe>("d", &freed);
    GameObject::Destroy(go);
    EXPECT_FALSE(freed);
    // The object and its component may still be read until the frame ends.
    EXPECT_TRUE(probe->IsDestroyed());
    EXPECT_EQ(go->name(), "Doomed");
    Frames(1);
    EXPECT_TRUE(freed);
}

TEST_F(SceneDestroy, AComponentMayDestroyAnotherDuringUpdate) {
    bool victimFreed = false;
    GameObject* killerObject = GameObject::Create("Killer");
    auto* killer = killerObject->AddComponent<LifecycleProbe>("k");
    GameObject* victimObject = GameObject::Create("Victim");
    auto* victim = victimObject->AddComponent<LifecycleProbe>("v", &victimFreed);
    Frames(1);
    LifecycleProbe::Journal().clear();

    std::string seenName;
    killer->onUpdate = [&] {
        if (victimFreed || victim->IsDestroyed()) return;
        GameObject::Destroy(victimObject);
        seenName = victim->gameObject().name();
        GameObject::Destroy(killer);
    };
    Frames(1);
    EXPECT_EQ(seenName, "Victim");
    EXPECT_TRUE(victimFreed);
    EXPECT_EQ(LifecycleProbe::Journal(),
              (std::vector<std::string>{"k.Update", "v.OnDisable", "v.OnDestroy", "k.OnDisable", "k.OnDestroy"}));
    Frames(1);
    EXPECT_EQ(qs::Scene::Current().ComponentCount(), 0u);
}

// A component added to an object that was already destroyed in this frame used to take Start and
// Update calls, and stayed listed after its object was freed.
TEST_F(SceneDestroy, AComponentAddedToADestroyedObjectNeverRuns) {
    GameObject* go = GameObject::Create("Doomed");
    GameObject::Destroy(go);
    bool freed = false;
    Ref<LifecycleProbe> late = go->AddComponent<LifecycleProbe>("late", &freed);
    EXPECT_FALSE(late);
    Frames(3);
    EXPECT_TRUE(freed);
    EXPECT_TRUE(LifecycleProbe::Journal().empty());
    EXPECT_EQ(qs::Scene::Current().ComponentCount(), 0u);
}
