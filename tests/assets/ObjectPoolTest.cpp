/*
 * Checks the pool that copies templates, takes the copies back and hands them out again. A fetch
 * first looks for an idle object filed under the template's name plus "(Clone)"; with none usable
 * it makes a copy, reading the template from content only the first time. Folders play no part in
 * either key. Recycling deactivates an object and files it under the name it has at that moment,
 * moving it below the pool root if asked. The fixture calls Init, which makes that root, before
 * any fetch.
 */
#include "assets/ObjectPool.h"

#include "content/TempContentRoot.h"
#include "engine/core/Log.h"
#include "scene/FoundationTest.h"
#include "support/NearVec3.h"

using qs::GameObject;
using qs::Vec3;
using testsupport::Near;

class ObjectPoolTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        // Position and angles aren't zero, so the tests can tell a kept placement from a reset
        // one.
        content.Write("Prefab/Crane/Crane_1.json",
                      R"({"name": "Crane_1", "position": [5, 0, 0], "rotation": [0, 45, 0],
                          "children": [{"name": "Hook"}]})");
        content.Write("Prefab/Env.json", R"({"name": "Env"})");
        pool().Init();
        ship = GameObject::Create("Ship");
        // The ship is moved and turned so that local and world positions below it differ; mixing
        // them up would show.
        ship->transform().SetLocalPosition({0, 0, 50});
        ship->transform().SetLocalEulerAngles({0, 90, 0});
    }

    static ObjectPool& pool() { return ObjectPool::Instance(); }
    // Looks up with find because operator[] would add an empty queue for an unknown name. An
    // unknown name counts as 0.
    static size_t Idle(const std::string& key) {
        auto it = pool().poolDic.find(key);
        return it == pool().poolDic.end() ? 0 : it->second.size();
    }

    TempContentRoot content;
    GameObject* ship = nullptr;
};

TEST_F(ObjectPoolTest, InitMakesThePersistentPoolRoot) {
    GameObject* root = qs::Scene::Current().FindRoot("Pool");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->persistent);
    EXPECT_EQ(pool().PoolTrans(), &root->transform());
    EXPECT_EQ(pool().GetTrans(), &root->transform());
}

TEST_F(ObjectPoolTest, AFetchedCopyIsNamedAfterItsTemplateAndLoadedFromPathAndName) {
    GameObject* crane = pool().Get("Crane", "Crane_1", &ship->transform(), false);
    ASSERT_NE(crane, nullptr);
    EXPECT_EQ(crane->name(), "Crane_1(Clone)");
    EXPECT_EQ(crane->transform().parent(), &ship->transform());
    EXPECT_TRUE(crane->activeSelf());
    // A new copy keeps the template's own local placement.
    EXPECT_TRUE(Near(crane->transform().localPosition(), {5, 0, 0}));
    EXPECT_TRUE(Near(crane->transform().localEulerAngles(), {0, 45, 0}));
    EXPECT_NE(crane->transform().Find("Hook"), nullptr);
    // The template is filed without its folder and without the "(Clone)" that its copies carry.
    EXPECT_EQ(pool().GODic.count("Crane_1"), 1u);

    GameObject* env = pool().Get("Env", true);
    ASSERT_NE(env, nullptr);
    // With no parent given, the copy goes below the pool root.
    EXPECT_EQ(env->transform().parent(), pool().PoolTrans());
}

TEST_F(ObjectPoolTest, ResetPosZeroesTheLocalPositionAndAngles) {
    GameObject* crane = pool().Get("Crane", "Crane_1", &ship->transform(), true);
    EXPECT_TRUE(Near(crane->transform().localPosition(), {0, 0, 0}));
    EXPECT_TRUE(Near(crane->transform().localEulerAngles(), {0, 0, 0}));
}

TEST_F(ObjectPoolTest, AMissingTemplateLogsTheLoaderErrorAndGivesNothing) {
    qs::LogCapture cap;
    EXPECT_EQ(pool().Get("Crane", "Crane_9", &ship->transform(), true), nullptr);
    EXPECT_EQ(pool().Get("Nope", true), nullptr);
    EXPECT_EQ(cap.Count(qs::LogLevel::Error, "Failed Load_UIPrefab from Prefab/Crane/Crane_9"), 1);
    EXPECT_EQ(cap.Count(qs::LogLevel::Error, "Failed Load_UIPrefab from Prefab/Nope"), 1);
    // A failed load leaves no template entry behind and no child below the ship.
    EXPECT_EQ(pool().GODic.count("Crane_9"), 0u);
    EXPECT_EQ(ship->transform().childCount(), 0);
}

TEST_F(ObjectPoolTest, ATemplateIsLoadedOnceAndKeyedByNameOnly) {
    // This copy is never recycled, so the second fetch can't be served from the idle objects.
    ASSERT_NE(pool().Get("Crane", "Crane_1", true), nullptr);
    content.Remove("Prefab/Crane/Crane_1.json");
    qs::LogCapture cap;
    // Not in the pool and gone from disk: made again from the template loaded the first time, whatever
    // folder is asked for.
    GameObject* second = pool().Get("Elsewhere", "Crane_1", true);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name(), "Crane_1(Clone)");
    EXPECT_EQ(cap.CountLevel(qs::LogLevel::Error), 0);
}

TEST_F(ObjectPoolTest, TheObjectRecycledFirstComesBackFirst) {
    GameObject* first = pool().Get("Crane", "Crane_1", true);
    GameObject* second = pool().Get("Crane", "Crane_1", true);
    ASSERT_NE(first, second);
    // Recycle returns the object it was given.
    EXPECT_EQ(pool().Recycle(first, true), first);
    pool().Recycle(second, true);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(Idle("Crane_1(Clone)"), 2u);

    EXPECT_EQ(pool().Get("Crane", "Crane_1", &ship->transform(), true), first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform().parent(), &ship->transform());
    EXPECT_EQ(Idle("Crane_1(Clone)"), 1u);
    EXPECT_FALSE(second->activeSelf());
    // Taking one object from the queue leaves the other inactive below the pool root.
    EXPECT_EQ(second->transform().parent(), pool().PoolTrans());
}

TEST_F(ObjectPoolTest, RecyclingWithoutResettingTheParentLeavesTheObjectWhereItIs) {
    GameObject* crane = pool().Get("Crane", "Crane_1", &ship->transform(), true);
    pool().Recycle(crane, false);
    EXPECT_EQ(crane->transform().parent(), &ship->transform());
    EXPECT_FALSE(crane->activeSelf());
    // Two frames pass to show that the parent isn't changed later either.
    Frames(2);
    EXPECT_EQ(crane->transform().parent(), &ship->transform());

    // The object is found although it still hangs below the ship: being idle depends on the queue,
    // not on the place in the hierarchy.
    EXPECT_EQ(pool().Get("Crane_1", true), crane);
    EXPECT_EQ(crane->transform().parent(), pool().PoolTrans());
    EXPECT_TRUE(crane->activeSelf());
}

// The flag that keeps a new copy's local placement keeps the world position of a reused one. The
// object goes from the turned ship to the pool root and then to a quay turned another way, so its
// local position has to change for the world position to hold.
TEST_F(ObjectPoolTest, FetchingWithoutResetKeepsTheWorldPositionItWasRecycledAt) {
    GameObject* crane = pool().Get("Crane", "Crane_1", &ship->transform(), false);
    crane->transform().SetLocalPosition({3, 1, 0});
    Vec3 world = crane->transform().position();
    pool().Recycle(crane, true);
    EXPECT_EQ(crane->transform().parent(), pool().PoolTrans());
    EXPECT_TRUE(Near(crane->transform().position(), world));

    GameObject* quay = GameObject::Create("Quay");
    quay->transform().SetLocalPosition({-20, 0, 7});
    quay->transform().SetLocalEulerAngles({0, -30, 0});
    EXPECT_EQ(pool().Get("Crane", "Crane_1", &quay->transform(), false), crane);
    EXPECT_EQ(crane->transform().parent(), &quay->transform());
    EXPECT_TRUE(Near(crane->transform().position(), world));
}

TEST_F(ObjectPoolTest, ARenamedObjectIsPooledUnderItsNewName) {
    GameObject* crane = pool().Get("Crane", "Crane_1", true);
    crane->SetName("ship_01(Clone)");
    pool().Recycle(crane, true);
    EXPECT_EQ(Idle("Crane_1(Clone)"), 0u);
    EXPECT_EQ(Idle("ship_01(Clone)"), 1u);

    qs::LogCapture cap;
    // The name asked for becomes "ship_01(Clone)", which matches the new name. There is no such
    // template in the content, so an attempt to load one would log an error.
    EXPECT_EQ(pool().Get("Ship", "ship_01", true), crane);
    EXPECT_EQ(cap.CountLevel(qs::LogLevel::Error), 0);
    GameObject* fresh = pool().Get("Crane", "Crane_1", true);
    EXPECT_NE(fresh, crane);
}

TEST_F(ObjectPoolTest, AnIdleObjectDestroyedElsewhereIsNotHandedOut) {
    GameObject* first = pool().Get("Crane", "Crane_1", true);
    GameObject* second = pool().Get("Crane", "Crane_1", true);
    pool().Recycle(first, true);
    pool().Recycle(second, true);
    GameObject::Destroy(first);
    // Destruction takes effect with the frame. The destroyed object was recycled first and would
    // be next in the queue, so the fetch has to pass over it.
    Frames(1);
    EXPECT_EQ(pool().Get("Crane", "Crane_1", true), second);
    GameObject* third = pool().Get("Crane", "Crane_1", true);
    ASSERT_NE(third, nullptr);
    // Compared only with the second, as the address of the destroyed object might be used again.
    EXPECT_NE(third, second);
}

TEST_F(ObjectPoolTest, ClearForgetsIdleObjectsAndTemplates) {
    // Fetching and recycling one object gives Clear both a template and an idle object to forget.
    pool().Recycle(pool().Get("Crane", "Crane_1", true), true);
    pool().Clear();
    EXPECT_TRUE(pool().poolDic.empty());
    EXPECT_TRUE(pool().GODic.empty());
    EXPECT_TRUE(pool().allPoolDic.empty());
}
