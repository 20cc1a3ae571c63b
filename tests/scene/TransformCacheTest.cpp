// World placements are kept between reads: a move anywhere up the chain, or a new parent, must show
// in every descendant that was read before.

#include "engine/scene/GameObject.h"
#include "scene/FoundationTest.h"

using qs::GameObject;
using qs::Vec3;

namespace {
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}
} // namespace

class TransformCache : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        root = GameObject::Create("Root");
        mid = GameObject::Create("Mid", &root->transform());
        leaf = GameObject::Create("Leaf", &mid->transform());
        mid->transform().SetLocalPosition({1, 0, 0});
        leaf->transform().SetLocalPosition({0, 2, 0});
        // Read first, so every node holds a placement that the moves below must replace.
        ExpectNear(leaf->transform().position(), {1, 2, 0}, "before");
    }
    GameObject* root = nullptr;
    GameObject* mid = nullptr;
    GameObject* leaf = nullptr;
};

TEST_F(TransformCache, EveryKindOfMoveUpTheChainReachesADescendantReadBefore) {
    root->transform().SetLocalPosition({10, 0, 0});
    ExpectNear(leaf->transform().position(), {11, 2, 0}, "the root moved");
    root->transform().SetLocalEulerAngles({0, 0, 90});
    ExpectNear(leaf->transform().position(), {10 - 2, 1, 0}, "the root turned");
    mid->transform().SetLocalScale({1, 3, 1});
    ExpectNear(leaf->transform().position(), {10 - 6, 1, 0}, "the middle grew");
    EXPECT_NEAR(leaf->transform().lossyScale().y, 3, 1e-5f);
    root->transform().SetRotation(qs::Quat::Identity());
    ExpectNear(leaf->transform().position(), {11, 6, 0}, "the root turned back through its world rotation");
    ExpectNear(leaf->transform().InverseTransformPoint({11, 7, 0}), {0, 1.0f / 3, 0}, "the way back");
}

TEST_F(TransformCache, ANewParentMovesTheSubtreeUnlessTheWorldPlacementStays) {
    GameObject* other = GameObject::Create("Other");
    other->transform().SetLocalPosition({0, 0, 5});
    ExpectNear(other->transform().position(), {0, 0, 5}, "other");
    mid->transform().SetParent(&other->transform(), qs::WorldStays::No);
    ExpectNear(leaf->transform().position(), {1, 2, 5}, "local values kept");
    mid->transform().SetParent(&root->transform(), qs::WorldStays::Yes);
    ExpectNear(leaf->transform().position(), {1, 2, 5}, "world placement kept");
    root->transform().SetLocalPosition({0, 1, 0});
    ExpectNear(leaf->transform().position(), {1, 3, 5}, "and it follows its new parent");
}

TEST_F(TransformCache, TheWayBackAndTheRotationFollowEveryMoveUpTheChainAfterTheyWereRead) {
    // The way back (world to local) is kept with the world placement; after each move a point taken
    // out to the world must come back to where it was, and the rotation is the product up the chain.
    struct Move {
        const char* what;
        void (*apply)(GameObject& root, GameObject& mid, GameObject& leaf);
    };
    const Move moves[] = {
        {"the root moved",
         [](GameObject& r, GameObject&, GameObject&) {
             r.transform().SetLocalPosition({4, 0, 0});
         }},
        {"the middle turned",
         [](GameObject&, GameObject& m, GameObject&) {
             m.transform().SetLocalEulerAngles({0, 30, 90});
         }},
        {"the root grew",
         [](GameObject& r, GameObject&, GameObject&) {
             r.transform().SetLocalScale({2, 1, 0.5f});
         }},
        {"the leaf moved",
         [](GameObject&, GameObject&, GameObject& l) {
             l.transform().SetPosition({1, 1, 1});
         }},
        {"the leaf changed parents",
         [](GameObject& r, GameObject&, GameObject& l) {
             l.transform().SetParent(&r.transform(), qs::WorldStays::No);
         }},
    };
    const Vec3 local{0.5f, -1, 2};
    // The world rotation, worked out when read, is read first too.
    EXPECT_EQ(leaf->transform().rotation(), qs::Quat::Identity());
    for (const Move& m : moves) {
        m.apply(*root, *mid, *leaf);
        const qs::Transform& t = leaf->transform();
        ExpectNear(t.InverseTransformPoint(t.TransformPoint(local)), local, m.what);
        qs::Quat chain = t.localRotation();
        for (const qs::Transform* p = t.parent(); p != nullptr; p = p->parent())
            chain = p->localRotation() * chain;
        ExpectNear(t.forward(), chain * Vec3::Forward(), m.what);
        ExpectNear(t.up(), chain * Vec3::Up(), m.what);
    }
}

TEST_F(TransformCache, ANodesOwnTurnOrGrowthAfterItWasReadReachesItsWorldAxes) {
    // A node keeps its own rotation and scale as a matrix until one of them changes; each way of
    // changing them must show in where the node takes a point, as in a node made fresh with its values.
    struct Change {
        const char* what;
        void (*apply)(qs::Transform& leaf, qs::Transform& root);
    };
    const Change changes[] = {
        {"local rotation",
         [](qs::Transform& l, qs::Transform&) {
             l.SetLocalRotation(qs::FromEuler({10, 20, 30}));
         }},
        {"local Euler angles",
         [](qs::Transform& l, qs::Transform&) {
             l.SetLocalEulerAngles({0, 90, 0});
         }},
        {"local scale",
         [](qs::Transform& l, qs::Transform&) {
             l.SetLocalScale({2, 0.5f, 3});
         }},
        {"world rotation",
         [](qs::Transform& l, qs::Transform&) {
             l.SetRotation(qs::FromEuler({45, 0, 0}));
         }},
        {"world Euler angles",
         [](qs::Transform& l, qs::Transform&) {
             l.SetEulerAngles({0, 0, 60});
         }},
        {"a new parent, keeping the world placement",
         [](qs::Transform& l, qs::Transform& r) { l.SetParent(&r, qs::WorldStays::Yes); }},
    };
    mid->transform().SetLocalEulerAngles({0, 0, 90});
    mid->transform().SetLocalScale({1, 2, 1});
    const Vec3 local{0.5f, -1, 2};
    for (const Change& c : changes) {
        qs::Transform& t = leaf->transform();
        t.TransformPoint(local);
        c.apply(t, root->transform());
        GameObject* fresh = GameObject::Create("Fresh", t.parent());
        fresh->transform().SetLocalPosition(t.localPosition());
        fresh->transform().SetLocalRotation(t.localRotation());
        fresh->transform().SetLocalScale(t.localScale());
        ExpectNear(t.TransformPoint(local), fresh->transform().TransformPoint(local), c.what);
        GameObject::Destroy(fresh);
    }
}

TEST_F(TransformCache, AMoveOfThePositionThenATurnOrGrowthBeforeTheNextReadGivesWhatNoCacheGives) {
    // A move of the position alone only marks the origins below it stale. Each case makes such a move
    // and a second change before anything is read, on a chain read just before and on the same chain
    // never read; the two must then hold the same placements, bit for bit.
    struct Chain {
        GameObject* root;
        GameObject* mid;
        GameObject* leaf;
    };
    struct Step {
        const char* what;
        void (*apply)(const Chain& c);
    };
    struct Case {
        Step first, second;
    };
    const Step rootMoves{"the root moved", [](const Chain& c) {
                             c.root->transform().SetLocalPosition({3, -1, 0.5f});
                         }};
    const Step leafMoves{"the leaf moved", [](const Chain& c) {
                             c.leaf->transform().SetLocalPosition({0.25f, 2, -1});
                         }};
    const Step midReadAndMoved{"the middle was read and moved", [](const Chain& c) {
                                   c.mid->transform().position();
                                   c.mid->transform().SetPosition({2, 2, 2});
                               }};
    const Step rootTurns{"the root turned", [](const Chain& c) {
                             c.root->transform().SetLocalEulerAngles({0, 40, 10});
                         }};
    const Step midGrows{"the middle grew", [](const Chain& c) {
                            c.mid->transform().SetLocalScale({2, 0.5f, 1.5f});
                        }};
    const Step leafTurns{"the leaf turned", [](const Chain& c) {
                             c.leaf->transform().SetLocalRotation(qs::FromEuler({20, 0, 70}));
                         }};
    const Step leafToRoot{"the leaf went under the root", [](const Chain& c) {
                              c.leaf->transform().SetParent(&c.root->transform(), qs::WorldStays::No);
                          }};
    const Case cases[] = {
        {rootMoves, rootTurns},       {rootMoves, midGrows},  {rootMoves, leafTurns},
        {rootMoves, leafToRoot},      {leafMoves, rootTurns}, {midReadAndMoved, rootTurns},
        {midReadAndMoved, leafTurns}, {rootTurns, rootMoves}, {rootMoves, leafMoves},
    };
    auto make = [] {
        Chain c{GameObject::Create("Root"), nullptr, nullptr};
        c.mid = GameObject::Create("Mid", &c.root->transform());
        c.leaf = GameObject::Create("Leaf", &c.mid->transform());
        c.root->transform().SetLocalPosition({-2, 0.5f, 1});
        c.mid->transform().SetLocalPosition({1, 0, 0});
        c.mid->transform().SetLocalEulerAngles({0, 0, 90});
        c.mid->transform().SetLocalScale({1, 2, 1});
        c.leaf->transform().SetLocalPosition({0, 2, 0});
        return c;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first.what) + ", then " + c.second.what);
        const Chain kept = make();
        const Chain unread = make();
        // Every node of one chain read, with its rotation and its way back, before the two changes.
        for (GameObject* go : {kept.root, kept.mid, kept.leaf}) {
            go->transform().rotation();
            go->transform().InverseTransformPoint({});
        }
        for (const Chain* chain : {&kept, &unread}) {
            c.first.apply(*chain);
            c.second.apply(*chain);
        }
        const Vec3 point{0.5f, -1, 2};
        const std::pair<const GameObject*, const GameObject*> pairs[] = {{kept.mid, unread.mid},
                                                                         {kept.leaf, unread.leaf}};
        for (const auto& [k, u] : pairs) {
            const qs::Transform& a = k->transform();
            const qs::Transform& b = u->transform();
            EXPECT_EQ(a.position(), b.position());
            EXPECT_EQ(a.TransformPoint(point), b.TransformPoint(point));
            EXPECT_EQ(a.InverseTransformPoint(point), b.InverseTransformPoint(point));
            EXPECT_EQ(a.rotation(), b.rotation());
            EXPECT_EQ(a.lossyScale(), b.lossyScale());
        }
        GameObject::Destroy(kept.root);
        GameObject::Destroy(unread.root);
    }
}

TEST_F(TransformCache, TheWayBackThroughAZeroScaleGivesZeroOnThatAxisAndRecoversWhenTheScaleDoes) {
    // With an axis scaled to nothing there is no inverse matrix, and each level is undone in turn; the
    // node keeps which way it took with its inverse, so the way must follow each change of scale.
    struct Case {
        Vec3 scale;
        Vec3 expected;
    };
    const Case cases[] = {
        {{0, 2, 1}, {0, 2, 5}},    {{1, 2, 1}, {2, 2, 5}}, {{1, 2, 0}, {2, 2, 0}},
        {{4, 2, 1}, {0.5f, 2, 5}}, {{0, 0, 0}, {0, 0, 0}},
    };
    qs::Transform& m = mid->transform();
    for (const Case& c : cases) {
        m.SetLocalScale(c.scale);
        // Read twice: once as worked out, once as kept.
        for (int read = 0; read < 2; ++read)
            EXPECT_EQ(m.InverseTransformPoint({3, 4, 5}), c.expected)
                << "scale " << c.scale.x << " " << c.scale.y << " " << c.scale.z << ", read " << read;
    }
}
