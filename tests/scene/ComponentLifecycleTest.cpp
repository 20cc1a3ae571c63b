/*
 * Checks which lifecycle calls a component receives, and when, as objects and components are
 * created, switched on and off, and destroyed. Probes write "tag.Call" entries into one shared
 * journal, and Take drains it, so an expectation sees just the calls since the previous drain.
 * Awake, OnEnable, OnDisable and OnDestroy appear during the call that causes them, without a
 * frame, while Start, Update and LateUpdate need Frames to run.
 */
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "scene/FoundationTest.h"

#include <stdexcept>

using qs::GameObject;
using Lines = std::vector<std::string>;

namespace {

Lines& Journal() {
    return LifecycleProbe::Journal();
}

// Journal entries since the last call.
Lines Take() {
    Lines out = std::move(Journal());
    // A moved-from vector has unspecified contents, so it is cleared explicitly before the next
    // entries arrive.
    Journal().clear();
    return out;
}

class ThrowingProbe : public qs::Component {
    QS_COMPONENT(ThrowingProbe)

protected:
    void Update() override { throw std::runtime_error("boom"); }
};

} // namespace

class SceneLifecycle : public FoundationTest {};

TEST_F(SceneLifecycle, AwakeAndOnEnableRunInAddComponentOnAnActiveObject) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<LifecycleProbe>("a");
    EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable"}));
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"a.Start", "a.Update", "a.LateUpdate"}));
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"a.Update", "a.LateUpdate"}));
}

TEST_F(SceneLifecycle, AwakeWaitsUntilTheObjectIsActiveInTheHierarchy) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", &parent->transform());
    child->AddComponent<LifecycleProbe>("c");
    child->AddComponent<LifecycleProbe>("off")->SetEnabled(false);
    Frames(2);
    EXPECT_TRUE(Take().empty());

    parent->SetActive(true);
    // Awake needs only an active object, while OnEnable also needs an enabled component. "off" was
    // disabled before its object first became active, so it gets Awake alone and no Start in the
    // next frame.
    EXPECT_EQ(Take(), (Lines{"c.Awake", "c.OnEnable", "off.Awake"}));
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(SceneLifecycle, AComponentMadeDuringUpdateStartsTheNextFrame) {
    GameObject* go = GameObject::Create("Spawner");
    auto* spawner = go->AddComponent<LifecycleProbe>("s");
    Frames(1);
    Take();
    bool spawned = false;
    spawner->onUpdate = [&] {
        if (spawned) return;
        spawned = true;
        GameObject::Create("Spawned")->AddComponent<LifecycleProbe>("n");
    };
    Frames(1);
    // The new probe wakes inside s.Update but gets no LateUpdate in this frame, because its Start
    // has not run yet.
    EXPECT_EQ(Take(), (Lines{"s.Update", "n.Awake", "n.OnEnable", "s.LateUpdate"}));
    Frames(1);
    // Starts come before the updates of the whole frame, so n.Start precedes s.Update although s
    // is older.
    EXPECT_EQ(Take(), (Lines{"n.Start", "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate"}));
}

TEST_F(SceneLifecycle, DestroyCallsOnDisableThenOnDestroyOnlyForWhatWasReported) {
    GameObject* enabled = GameObject::Create("Enabled");
    enabled->AddComponent<LifecycleProbe>("e");
    GameObject* disabled = GameObject::Create("Disabled");
    disabled->AddComponent<LifecycleProbe>("d")->SetEnabled(false);
    GameObject* sleeping = GameObject::Create("Sleeping");
    sleeping->SetActive(false);
    sleeping->AddComponent<LifecycleProbe>("s");
    Take();

    GameObject::Destroy(enabled);
    GameObject::Destroy(disabled);
    GameObject::Destroy(sleeping);
    // "d" was awake but already disabled, so its OnDisable went out before the drain and only
    // OnDestroy is left. "s" never woke, so it gets neither call.
    EXPECT_EQ(Take(), (Lines{"e.OnDisable", "e.OnDestroy", "d.OnDestroy"}));
    Frames(1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(SceneLifecycle, DestroyingOneComponentLeavesTheOthersRunning) {
    GameObject* go = GameObject::Create("A");
    auto* first = go->AddComponent<LifecycleProbe>("a");
    go->AddComponent<LifecycleProbe>("b");
    Frames(1);
    Take();
    GameObject::Destroy(first);
    EXPECT_EQ(Take(), (Lines{"a.OnDisable", "a.OnDestroy"}));
    // The lookup skips the destroyed component at once, before any frame has ended.
    EXPECT_EQ(go->GetComponent<LifecycleProbe>()->tag, "b");
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"b.Update", "b.LateUpdate"}));
}

TEST_F(SceneLifecycle, SetEnabledReportsChangesAndStartRunsOnceWhenFirstEnabled) {
    GameObject* go = GameObject::Create("A");
    auto* probe = go->AddComponent<LifecycleProbe>("a");
    probe->SetEnabled(false);
    // The component starts out enabled, so disabling it afterwards reports a pair. Its Start stays
    // pending until a frame finds it enabled.
    EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    Frames(2);
    EXPECT_TRUE(Take().empty());

    // Setting the value it already has is no change and reports nothing.
    probe->SetEnabled(false);
    EXPECT_TRUE(Take().empty());
    probe->SetEnabled(true);
    EXPECT_EQ(Take(), (Lines{"a.OnEnable"}));
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"a.Start", "a.Update", "a.LateUpdate"}));
    // Switching off and on between frames reports both changes, but Start has already run and is
    // not repeated.
    probe->SetEnabled(false);
    probe->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"}));
}

TEST_F(SceneLifecycle, DeactivatingAParentDisablesTheChildsComponentsAndReactivatingEnablesThem) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", &parent->transform());
    child->AddComponent<LifecycleProbe>("c");
    Frames(1);
    Take();
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Lines{"c.OnDisable"}));
    Frames(1);
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    // No second Awake or Start is due; reactivating brings only OnEnable.
    EXPECT_EQ(Take(), (Lines{"c.OnEnable"}));
}

TEST_F(SceneLifecycle, ComponentsRunInCreationOrderAcrossObjects) {
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<LifecycleProbe>("b");
    GameObject* child = GameObject::Create("Child", &second->transform());
    first->AddComponent<LifecycleProbe>("a");
    child->AddComponent<LifecycleProbe>("c");
    Take();
    Frames(1);
    // The order is that in which the components were added (b, a, c), not that of their objects,
    // where First was made before Second. Each kind of call finishes for all three before the next
    // kind begins.
    EXPECT_EQ(Take(), (Lines{"b.Start", "a.Start", "c.Start", "b.Update", "a.Update", "c.Update",
                             "b.LateUpdate", "a.LateUpdate", "c.LateUpdate"}));
}

TEST_F(SceneLifecycle, AnUpdateThatThrowsIsLoggedAndTheNextComponentStillRuns) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<ThrowingProbe>();
    go->AddComponent<LifecycleProbe>("after");
    Take();
    qs::LogCapture cap;
    Frames(2);
    // Two errors in two frames show that a throwing component is not switched off; it is called
    // again in the next frame.
    EXPECT_EQ(cap.Count(qs::LogLevel::Error, "ThrowingProbe.Update failed: boom"), 2);
    EXPECT_EQ(Take(),
              (Lines{"after.Start", "after.Update", "after.LateUpdate", "after.Update", "after.LateUpdate"}));
}
