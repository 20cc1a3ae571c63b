// The scene lists only the components that take frame calls; the order of the calls stays the order
// of creation, however often components are enabled, disabled or made active on the way.

#include "engine/scene/GameObject.h"
#include "scene/FoundationTest.h"

using qs::GameObject;
using Lines = std::vector<std::string>;

namespace {

Lines Take() {
    // Each call empties the journal, so an expectation sees only what happened since the previous
    // one.
    Lines out = std::move(LifecycleProbe::Journal());
    LifecycleProbe::Journal().clear();
    return out;
}

// Keeps only the entries of one moment ("Start", "Update"), in order.
Lines Only(const Lines& lines, const std::string& moment) {
    // The dot before the moment is checked as well: "a.LateUpdate" ends in "Update" but has an "e"
    // in front of it, so it is dropped when updates are asked for. The size test comes first so
    // that the index cannot go below zero.
    Lines out;
    for (const std::string& l : lines)
        if (l.size() > moment.size() && l.compare(l.size() - moment.size(), moment.size(), moment) == 0 &&
            l[l.size() - moment.size() - 1] == '.')
            out.push_back(l);
    return out;
}

class Silent : public qs::Component {
    QS_COMPONENT(Silent)

protected:
    // Answering false keeps the component out of the list that UpdatingCount measures.
    bool WantsUpdate() const override { return false; }
};

} // namespace

class FrameOrder : public FoundationTest {};

TEST_F(FrameOrder, StartsRunInCreationOrderBeforeAnyUpdateWhateverOrderTheyWereEnabledIn) {
    auto* a = GameObject::Create("A")->AddComponent<LifecycleProbe>("a");
    a->SetEnabled(false);
    GameObject::Create("B")->AddComponent<LifecycleProbe>("b");
    GameObject* c = GameObject::Create("C");
    c->SetActive(false);
    c->AddComponent<LifecycleProbe>("c");
    // Enabled last, created first.
    c->SetActive(true);
    a->SetEnabled(true);
    Take();
    Frames(1);
    // "a" became enabled last, after "b" and "c", yet its Start comes first because creation
    // decides the order.
    EXPECT_EQ(Take(), (Lines{"a.Start", "b.Start", "c.Start", "a.Update", "b.Update", "c.Update", "a.LateUpdate",
                             "b.LateUpdate", "c.LateUpdate"}));
}

TEST_F(FrameOrder, AComponentEnabledAgainKeepsItsPlaceInTheUpdates) {
    GameObject::Create("A")->AddComponent<LifecycleProbe>("a");
    GameObject* b = GameObject::Create("B");
    auto* probe = b->AddComponent<LifecycleProbe>("b");
    GameObject::Create("C")->AddComponent<LifecycleProbe>("c");
    Frames(1);
    // The probe leaves and returns in two ways: by its own flag between frames, then by its object
    // being inactive for a whole frame.
    probe->SetEnabled(false);
    probe->SetEnabled(true);
    b->SetActive(false);
    Frames(1);
    b->SetActive(true);
    Take();
    Frames(1);
    EXPECT_EQ(Only(Take(), "Update"), (Lines{"a.Update", "b.Update", "c.Update"}));
}

TEST_F(FrameOrder, ChangesDuringTheUpdatesReachOnlyWhatComesLaterInCreationOrder) {
    auto* a = GameObject::Create("A")->AddComponent<LifecycleProbe>("a");
    auto* b = GameObject::Create("B")->AddComponent<LifecycleProbe>("b");
    auto* c = GameObject::Create("C")->AddComponent<LifecycleProbe>("c");
    auto* d = GameObject::Create("D")->AddComponent<LifecycleProbe>("d");
    // All four have started after this frame, so only the updates are at stake below.
    Frames(1);
    a->SetEnabled(false);
    c->SetEnabled(false);
    // b wakes a (earlier: it waits a frame) and c (later: it updates this frame) and stops d.
    bool done = false;
    b->onUpdate = [&] {
        // The changes are made once; repeating them would hide whether they last into the second
        // frame.
        if (done) return;
        done = true;
        a->SetEnabled(true);
        c->SetEnabled(true);
        d->SetEnabled(false);
    };
    Take();
    Frames(1);
    EXPECT_EQ(Only(Take(), "Update"), (Lines{"b.Update", "c.Update"}));
    Frames(1);
    // "a" is back at the front rather than appended at the end, and "d" stays off.
    EXPECT_EQ(Only(Take(), "Update"), (Lines{"a.Update", "b.Update", "c.Update"}));
}

TEST_F(FrameOrder, AStartThatEnablesAnEarlierComponentLeavesItsStartToTheNextFrame) {
    auto* a = GameObject::Create("A")->AddComponent<LifecycleProbe>("a");
    a->SetEnabled(false);
    auto* b = GameObject::Create("B")->AddComponent<LifecycleProbe>("b");
    auto* c = GameObject::Create("C")->AddComponent<LifecycleProbe>("c");
    c->SetEnabled(false);
    // Neither "a" nor "c" has started yet. The pass over the Starts has gone by "a" but has still
    // to reach "c", so only "c" starts in this frame.
    b->onStart = [&] {
        a->SetEnabled(true);
        c->SetEnabled(true);
    };
    Take();
    Frames(1);
    EXPECT_EQ(Only(Take(), "Start"), (Lines{"b.Start", "c.Start"}));
    Frames(1);
    // The other two have had their Start and do not get it again.
    EXPECT_EQ(Only(Take(), "Start"), (Lines{"a.Start"}));
}

TEST_F(FrameOrder, OnlyEnabledComponentsThatTakeFrameCallsAreListed) {
    GameObject* go = GameObject::Create("A");
    auto* probe = go->AddComponent<LifecycleProbe>("a");
    go->AddComponent<Silent>();
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    off->AddComponent<LifecycleProbe>("off");
    // Three components exist, but Silent declines frame calls and the third sits on an inactive
    // object, which leaves one.
    EXPECT_EQ(qs::Scene::Current().UpdatingCount(), 1u);
    probe->SetEnabled(false);
    EXPECT_EQ(qs::Scene::Current().UpdatingCount(), 0u);
    off->SetActive(true);
    probe->SetEnabled(true);
    EXPECT_EQ(qs::Scene::Current().UpdatingCount(), 2u);
    GameObject::Destroy(go);
    // Destroy takes the probe off the list at once, without waiting for the frame to end.
    EXPECT_EQ(qs::Scene::Current().UpdatingCount(), 1u);
    Frames(1);
    EXPECT_EQ(Only(Take(), "Update"), (Lines{"off.Update"}));
}
