/*
 * Builds small trees of game objects and checks how a parent link affects active state, world
 * placement, name lookup and child order. The tests create objects through GameObject::Create,
 * change them through SetActive, SetParent, Destroy or the sibling calls, and read the result
 * straight back with no frame run in between, so each change has to show at once. Order checks
 * read the children as a list of names. The objects live in the current scene, which the table of
 * active states resets before each case.
 */
#include "engine/scene/GameObject.h"
#include "scene/FoundationTest.h"
#include "support/NearVec3.h"

using qs::GameObject;
using qs::Quat;
using qs::Transform;
using qs::Vec3;
using testsupport::Near;

namespace {

// Collects names by index from 0 up, so the result is in sibling order and two lists compare equal
// when both members and order match. A childless transform gives an empty list.
std::vector<std::string> ChildNames(const Transform& t) {
    std::vector<std::string> names;
    for (int i = 0; i < t.childCount(); ++i)
        names.push_back(t.GetChild(i)->gameObject().name());
    return names;
}

} // namespace

class SceneHierarchy : public FoundationTest {};

TEST_F(SceneHierarchy, ActiveInHierarchyNeedsEveryAncestorActive) {
    struct Case {
        bool grandparent, parent, child;
        bool childInHierarchy;
    };
    const Case cases[] = {
        {true, true, true, true},   {false, true, true, false},  {true, false, true, false},
        {true, true, false, false}, {false, false, true, false},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty scene, so the G, P and C of the case before are not left
        // among the roots.
        qs::Scene::ResetCurrent();
        GameObject* g = GameObject::Create("G");
        GameObject* p = GameObject::Create("P", &g->transform());
        GameObject* ch = GameObject::Create("C", &p->transform());
        // Flags are set from the child upwards. In the case false, true, true the child is already
        // settled as active when the grandparent goes off, so the change has to reach it through
        // two levels.
        ch->SetActive(c.child);
        p->SetActive(c.parent);
        g->SetActive(c.grandparent);
        EXPECT_EQ(ch->activeSelf(), c.child);
        EXPECT_EQ(ch->activeInHierarchy(), c.childInHierarchy) << c.grandparent << c.parent << c.child;
        // The parent's result leaves the child's flag out: activity passes down the tree and not
        // up.
        EXPECT_EQ(p->activeInHierarchy(), c.grandparent && c.parent);
    }
}

TEST_F(SceneHierarchy, AnObjectMadeUnderAnInactiveParentIsActiveSelfOnly) {
    GameObject* p = GameObject::Create("P");
    p->SetActive(false);
    GameObject* c = GameObject::Create("C", &p->transform());
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    // The child's own flag has been true since it was made, so turning the parent on is enough to
    // make it active in the hierarchy; nobody calls SetActive on the child.
    p->SetActive(true);
    EXPECT_TRUE(c->activeInHierarchy());
}

TEST_F(SceneHierarchy, ReparentingKeepsTheWorldPlacementUnderARotatedScaledParent) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetLocalPosition({10, -2, 4});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    // The scale is the same on all three axes on purpose. With an uneven one, a child turned by 30
    // degrees would be sheared, and position, rotation and scale alone could not keep its world
    // placement.
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("Child");
    Transform& t = child->transform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalEulerAngles({0, 0, 30});
    t.SetLocalScale({1, 2, 3});
    const Vec3 probe{1, 1, 1};
    Vec3 pointBefore = t.TransformPoint(probe);
    Quat rotationBefore = t.rotation();

    // With no second argument the world placement is kept and the local values are worked out
    // again. The offset from the parent is (1, 2, 3) - (10, -2, 4) = (-9, 4, -1); undoing the yaw
    // gives (1, 4, -9) and halving it gives a local position of (0.5, 2, -4.5). The local scale is
    // halved likewise, to (0.5, 1, 1.5).
    t.SetParent(&parent->transform());

    EXPECT_EQ(t.parent(), &parent->transform());
    EXPECT_TRUE(Near(t.position(), {1, 2, 3}));
    EXPECT_TRUE(qs::SameRotation(t.rotation(), rotationBefore));
    EXPECT_TRUE(Near(t.lossyScale(), {1, 2, 3}));
    EXPECT_TRUE(Near(t.localScale(), {0.5f, 1, 1.5f}));
    EXPECT_TRUE(Near(t.TransformPoint(probe), pointBefore));

    // Back to the scene root, the world placement is again the local one.
    t.SetParent(nullptr);
    EXPECT_EQ(t.parent(), nullptr);
    EXPECT_TRUE(Near(t.localPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(t.localScale(), {1, 2, 3}));
    EXPECT_TRUE(Near(t.TransformPoint(probe), pointBefore));
}

TEST_F(SceneHierarchy, ReparentingCanKeepTheLocalValuesInstead) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("Child");
    child->transform().SetLocalPosition({1, 0, 0});

    // WorldStays::No leaves the local numbers untouched, so the same numbers now mean another
    // place in the world.
    child->transform().SetParent(&parent->transform(), qs::WorldStays::No);

    EXPECT_TRUE(Near(child->transform().localPosition(), {1, 0, 0}));
    EXPECT_TRUE(Near(child->transform().localScale(), {1, 1, 1}));
    // One unit along the parent's x, which the yaw turns onto -z, doubled by the parent's scale.
    EXPECT_TRUE(Near(child->transform().position(), {10, 0, -2}));
}

TEST_F(SceneHierarchy, ReparentingUnderAnInactiveParentDisablesAndUnderOwnDescendantIsRefused) {
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", &a->transform());
    a->AddComponent<LifecycleProbe>("a");
    // Drops what the probe noted while it was being added, so the comparison at the end sees just
    // the calls caused by the two moves.
    LifecycleProbe::Journal().clear();

    // b is a child of a, so this link would close a loop and walks up the parents would not end.
    // The call leaves both links as they were, and it adds nothing to the journal either.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());

    a->transform().SetParent(&hidden->transform());
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_FALSE(b->activeInHierarchy());
    // The move under an inactive parent disables the component once and does not destroy it. The
    // object's own flag stays true, so an active parent would bring it back.
    EXPECT_EQ(LifecycleProbe::Journal(), (std::vector<std::string>{"a.OnDisable"}));
}

TEST_F(SceneHierarchy, FindFollowsSlashPathsThroughActiveAndInactiveObjects) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("NormalPanel", &canvas->transform());
    GameObject* button = GameObject::Create("Button", &panel->transform());
    panel->SetActive(false);
    GameObject* gone = GameObject::Create("Gone", &canvas->transform());
    // No frame runs between this and the lookups, so a destroyed object must stop being found
    // immediately.
    GameObject::Destroy(gone);

    qs::Scene& scene = qs::Scene::Current();
    EXPECT_EQ(scene.Find("Canvas"), canvas);
    EXPECT_EQ(scene.Find("Canvas/NormalPanel"), panel);
    EXPECT_EQ(scene.Find("Canvas/NormalPanel/Button"), button);
    EXPECT_EQ(canvas->transform().Find("NormalPanel/Button"), &button->transform());
    EXPECT_EQ(panel->transform().Find("Button"), &button->transform());
    // Each path fails for its own reason: no such root, a skipped level, a step below a leaf, a
    // destroyed child, and a name that exists but is not a root. The first part of a scene path
    // has to name a root.
    for (const char* missing :
         {"Nope", "Canvas/Button", "Canvas/NormalPanel/Button/Deeper", "Canvas/Gone", "NormalPanel"}) {
        EXPECT_EQ(scene.Find(missing), nullptr) << missing;
    }
}

TEST_F(SceneHierarchy, SiblingIndexOperationsReorderChildren) {
    GameObject* parent = GameObject::Create("P");
    Transform* a = &GameObject::Create("a", &parent->transform())->transform();
    Transform* b = &GameObject::Create("b", &parent->transform())->transform();
    Transform* c = &GameObject::Create("c", &parent->transform())->transform();
    using Names = std::vector<std::string>;
    EXPECT_EQ(ChildNames(parent->transform()), (Names{"a", "b", "c"}));
    EXPECT_EQ(c->GetSiblingIndex(), 2);

    c->SetSiblingIndex(0);
    EXPECT_EQ(ChildNames(parent->transform()), (Names{"c", "a", "b"}));
    c->SetAsLastSibling();
    EXPECT_EQ(ChildNames(parent->transform()), (Names{"a", "b", "c"}));
    b->SetAsFirstSibling();
    EXPECT_EQ(ChildNames(parent->transform()), (Names{"b", "a", "c"}));
    // Indexes out of range are clamped: 99 puts b last among three children and -5 puts it first.
    b->SetSiblingIndex(99);
    EXPECT_EQ(ChildNames(parent->transform()), (Names{"a", "c", "b"}));
    b->SetSiblingIndex(-5);
    EXPECT_EQ(ChildNames(parent->transform()), (Names{"b", "a", "c"}));
    EXPECT_EQ(a->GetSiblingIndex(), 1);

    // A re-parented object goes last among its new siblings.
    GameObject* other = GameObject::Create("Other");
    Transform* d = &GameObject::Create("d", &other->transform())->transform();
    d->SetParent(&parent->transform());
    EXPECT_EQ(ChildNames(parent->transform()), (Names{"b", "a", "c", "d"}));
    EXPECT_EQ(other->transform().childCount(), 0);
}

TEST_F(SceneHierarchy, ChildListsKeepSiblingOrderThroughManyMovesBetweenReads) {
    // Moves out of and back into a long child list, several between reads, against a plain list that
    // erases and appends. Steps: 0 takes the child at `at` to the other root, 1 brings the other
    // root's first child back last, 2 destroys the child at `at`, 3 moves the child at `at` to
    // sibling index `to`; `read` compares both lists after the step.
    struct Step {
        // Steps of kind 1 ignore `at`, and `to` matters for kind 3 alone.
        int kind, at, to;
        bool read;
    };
    // The first three steps take c0, then c6 (index 5 once c0 is gone), then c14 (index 12 once
    // both are gone), so the other root holds c0, c6, c14 at the first read. Later steps depend on
    // these positions, so changing one row shifts the meaning of those after it.
    const Step steps[] = {
        {0, 0, 0, false},  {0, 5, 0, false}, {0, 12, 0, true}, {1, 0, 0, false}, {0, 0, 0, false},
        {0, 12, 0, false}, {1, 0, 0, true},  {2, 3, 0, false}, {0, 3, 0, false}, {1, 0, 0, true},
        {3, 0, 9, false},  {0, 1, 0, false}, {3, 10, 2, true}, {1, 0, 0, false}, {1, 0, 0, false},
        {0, 2, 0, false},  {2, 0, 0, false}, {1, 0, 0, true},
    };
    GameObject* parent = GameObject::Create("P");
    GameObject* other = GameObject::Create("O");
    std::vector<std::string> model, otherModel;
    for (int i = 0; i < 16; ++i) {
        model.push_back("c" + std::to_string(i));
        GameObject::Create(model.back(), &parent->transform());
    }
    auto at = [](std::vector<std::string>& names, int i) { return names.begin() + i; };
    for (size_t s = 0; s < std::size(steps); ++s) {
        const Step& step = steps[s];
        Transform& p = parent->transform();
        // Stops the test before GetChild gets an index past the end. For kind 1 it does not look
        // at the other root, so the table itself must keep a child there before each such step.
        ASSERT_LT(step.kind == 1 ? 0 : step.at, p.childCount()) << "step " << s;
        switch (step.kind) {
        case 0:
            p.GetChild(step.at)->SetParent(&other->transform());
            // The name is copied to the other list before the erase, which moves the later names
            // down by one.
            otherModel.push_back(model[static_cast<size_t>(step.at)]);
            model.erase(at(model, step.at));
            break;
        case 1:
            other->transform().GetChild(0)->SetParent(&p);
            model.push_back(otherModel.front());
            otherModel.erase(otherModel.begin());
            break;
        case 2:
            GameObject::Destroy(&p.GetChild(step.at)->gameObject());
            model.erase(at(model, step.at));
            break;
        case 3: {
            p.GetChild(step.at)->SetSiblingIndex(step.to);
            std::string moved = model[static_cast<size_t>(step.at)];
            model.erase(at(model, step.at));
            // `to` counts positions in the list with the moved child already taken out, so the
            // child ends at exactly that index: moving 0 to 9 leaves it at index 9.
            model.insert(at(model, step.to), moved);
            break;
        }
        }
        if (!step.read) continue;
        EXPECT_EQ(ChildNames(p), model) << "after step " << s;
        EXPECT_EQ(ChildNames(other->transform()), otherModel) << "after step " << s;
        // Checks the way back from child to index as well, since a list in the right order could
        // still hold children with outdated indexes.
        for (int i = 0; i < p.childCount(); ++i)
            EXPECT_EQ(p.GetChild(i)->GetSiblingIndex(), i) << "after step " << s;
    }
    // The roots are such a list too.
    parent->transform().GetChild(0)->SetParent(nullptr);
    GameObject::Destroy(other);
    // The child moved to the top came after P and O, so with O destroyed it is second. The model
    // was not updated for this move, so its front still holds that child's name.
    const auto& roots = qs::Scene::Current().Roots();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->name(), "P");
    EXPECT_EQ(roots[1]->name(), model.front());
}
