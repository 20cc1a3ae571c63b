/*
 * Pins down what destruction does at once and what waits for the end of the frame. Destroy makes
 * the closing lifecycle calls and empties Refs immediately, while the memory stays readable until
 * the frame ends. The tests follow this through Refs, the journal, flags handed to the probes and
 * the scene's component count. The later ones destroy or add things from inside Update or
 * OnDestroy, while the scene is still working through its lists.
 */
#include "engine/scene/GameObject.h"
#include "scene/FoundationTest.h"

#include <algorithm>
#include <functional>
#include <vector>

using qs::GameObject;
using qs::Ref;

namespace {

class DestroyerProbe : public qs::Component {
    QS_COMPONENT(DestroyerProbe)

public:
    std::function<void()> onDestroy;

protected:
    void OnDestroy() override {
        // Calling an empty std::function throws, so a probe without a hook has to skip it.
        if (onDestroy) onDestroy();
    }
};

} // namespace

class SceneDestroy : public FoundationTest {};

TEST_F(SceneDestroy, RefsReadEmptyAfterDestroyEvenOnceTheSlotIsReused) {
    GameObject* go = GameObject::Create("Old");
    auto* probe = go->AddComponent<LifecycleProbe>("p");
    Ref<GameObject> goRef = go;
    Ref<LifecycleProbe> probeRef = probe;
    // Copied now because go must not be read once the frame below has freed it.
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
    // Several tries are allowed because other slots freed along with the object may be handed out
    // before its own.
    for (int i = 0; i < 8 && reused == nullptr; ++i) {
        GameObject* fresh = GameObject::Create("New");
        if (fresh->Slot() == oldSlot) reused = fresh;
    }
    ASSERT_NE(reused, nullptr) << "the freed slot was not reused";
    Ref<GameObject> freshRef = reused;
    // The old and the new Ref share a slot number, yet the old one stays empty and the two compare
    // unequal, so a Ref depends on more than the slot number.
    EXPECT_FALSE(goRef);
    EXPECT_EQ(goRef.Get(), nullptr);
    EXPECT_EQ(freshRef.Get(), reused);
    EXPECT_FALSE(goRef == freshRef);
}

TEST_F(SceneDestroy, RefsFollowTheirTargetsWhileTheSlotTableGrows) {
    GameObject* early = GameObject::Create("Early");
    Ref<GameObject> earlyRef = early;
    // Enough objects at once that the slot table has to move, whatever room it had.
    std::vector<GameObject*> crowd;
    GameObject* holder = GameObject::Create("Holder");
    for (int i = 0; i < 5000; ++i)
        crowd.push_back(GameObject::Create("Crowd", &holder->transform()));
    // Slots freed by earlier tests in the same process are handed out first.
    if (crowd.back()->Slot() < early->Slot() + 4000) GTEST_SKIP() << "the crowd reused freed slots";
    // Reaching this point means the last slot lies at least 4000 past the early one, for example
    // 4010 or more for an early slot of 10.
    Ref<GameObject> lastRef = crowd.back();
    EXPECT_EQ(earlyRef.Get(), early);
    EXPECT_EQ(lastRef.Get(), crowd.back());

    GameObject::Destroy(early);
    GameObject::Destroy(crowd.back());
    EXPECT_FALSE(earlyRef);
    EXPECT_FALSE(lastRef);
    // Destroying the first and last objects made here leaves the Refs of those in between intact.
    EXPECT_TRUE(Ref<GameObject>(crowd.front()));
}

TEST_F(SceneDestroy, DestroyingAnObjectEmptiesRefsToItsChildrenAndTheirComponents) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", &root->transform());
    Ref<GameObject> childRef = child;
    Ref<LifecycleProbe> componentRef = child->AddComponent<LifecycleProbe>("c");
    GameObject::Destroy(root);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
    // The child's component gets its full closing calls although only the root was passed to
    // Destroy.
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
    // This frame gets both Starts and first updates out of the way, so the journal compared below
    // holds only what the killing frame does.
    Frames(1);
    LifecycleProbe::Journal().clear();

    std::string seenName;
    killer->onUpdate = [&] {
        // victimFreed is tested first because victim may not be read at all once its memory is
        // gone.
        if (victimFreed || victim->IsDestroyed()) return;
        GameObject::Destroy(victimObject);
        // Reads the victim after its destruction, which works because its memory lasts until the
        // frame ends.
        seenName = victim->gameObject().name();
        // The killer destroys itself while its own onUpdate is running. The closure belongs to the
        // killer, so this too relies on memory outliving the call.
        GameObject::Destroy(killer);
    };
    Frames(1);
    EXPECT_EQ(seenName, "Victim");
    EXPECT_TRUE(victimFreed);
    // The victim gets no Update after being destroyed earlier in the same pass, and neither probe
    // gets a LateUpdate.
    EXPECT_EQ(LifecycleProbe::Journal(), (std::vector<std::string>{"k.Update", "v.OnDisable", "v.OnDestroy",
                                                                   "k.OnDisable", "k.OnDestroy"}));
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
    // AddComponent still hands back a probe, but it counts as destroyed from the start. The flag
    // below shows that its memory is freed all the same.
    EXPECT_FALSE(late);
    Frames(3);
    EXPECT_TRUE(freed);
    EXPECT_TRUE(LifecycleProbe::Journal().empty());
    EXPECT_EQ(qs::Scene::Current().ComponentCount(), 0u);
}

// Destroying a tree whose OnDestroy calls destroyed other parts of the same tree used to walk lists
// that those calls had just shortened, and crashed.
TEST_F(SceneDestroy, OnDestroyMayDestroyOrAddToTheTreeBeingDestroyed) {
    // Raw pointers are enough here: the hooks run inside Destroy, before the end of the frame
    // frees anything they point to.
    struct Tree {
        GameObject *root, *a, *b;
        LifecycleProbe *p1, *p2, *p3;
    };
    struct Case {
        const char* name;
        std::function<void(Tree&)> inOnDestroy;
    };
    const Case cases[] = {
        {"a later component of its object", [](Tree& t) { GameObject::Destroy(t.p2); }},
        {"an earlier component of its object", [](Tree& t) { GameObject::Destroy(t.p1); }},
        {"a sibling object", [](Tree& t) { GameObject::Destroy(t.b); }},
        {"its own object", [](Tree& t) { GameObject::Destroy(t.a); }},
        {"the root", [](Tree& t) { GameObject::Destroy(t.root); }},
        {"adds a component", [](Tree& t) { t.a->AddComponent<LifecycleProbe>("late"); }},
    };
    for (const Case& c : cases) {
        // SetUp runs once for the test, not once for each case, so the scene has to be emptied
        // here.
        ResetWorld();
        LifecycleProbe::Journal().clear();
        bool freed[3] = {};
        Tree t{};
        t.root = GameObject::Create("Root");
        t.a = GameObject::Create("A", &t.root->transform());
        t.b = GameObject::Create("B", &t.root->transform());
        t.p1 = t.a->AddComponent<LifecycleProbe>("p1", &freed[0]);
        // Its position matters: added between p1 and p2, it has an earlier and a later component
        // on the same object for the hooks to destroy.
        auto* destroyer = t.a->AddComponent<DestroyerProbe>();
        t.p2 = t.a->AddComponent<LifecycleProbe>("p2", &freed[1]);
        t.p3 = t.b->AddComponent<LifecycleProbe>("p3", &freed[2]);
        // Captured by reference; both the tree and the case outlive the Destroy call that runs the
        // hook.
        destroyer->onDestroy = [&t, &c] { c.inOnDestroy(t); };
        LifecycleProbe::Journal().clear();

        GameObject::Destroy(t.root);
        const auto& journal = LifecycleProbe::Journal();
        // Exactly one call each: a part already destroyed by the hook is not reported again, and
        // none is skipped because a list got shorter.
        for (const char* destroyed : {"p1.OnDestroy", "p2.OnDestroy", "p3.OnDestroy"})
            EXPECT_EQ(std::count(journal.begin(), journal.end(), destroyed), 1)
                << c.name << ": " << destroyed;
        // A component added to an object under destruction must not wake.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "late.Awake"), 0) << c.name;
        Frames(2);
        // Nothing may stay listed, including the "late" probe and the destroyer itself.
        EXPECT_EQ(qs::Scene::Current().ComponentCount(), 0u) << c.name;
        EXPECT_TRUE(qs::Scene::Current().Roots().empty()) << c.name;
        EXPECT_TRUE(freed[0] && freed[1] && freed[2]) << c.name;
    }
}
