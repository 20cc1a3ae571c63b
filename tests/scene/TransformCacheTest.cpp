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
