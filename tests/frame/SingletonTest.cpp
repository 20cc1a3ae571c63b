/*
 * Checks two kinds of singleton: a plain object made on the first Instance call and dropped by
 * ResetAllSingletons, and a component whose Instance finds it in the scene or makes an object for
 * it. The component tests also count scene roots to catch objects made needlessly.
 */
#include "frame/Singleton.h"

#include "engine/core/Log.h"
#include "scene/FoundationTest.h"

using qs::GameObject;

namespace {

class CounterMgr : public Singleton<CounterMgr> {
public:
    int value = 0;
};

class ProbeSingleton : public SingletonMonoBehavior<ProbeSingleton> {
    QS_COMPONENT(ProbeSingleton)
};

} // namespace

class SingletonTest : public FoundationTest {};

TEST_F(SingletonTest, APlainSingletonIsMadeOnceAndResetGivesAFreshOne) {
    EXPECT_FALSE(CounterMgr::HasInstance());
    // Differs from the initial 0, so the later reads tell a kept instance from a fresh one.
    CounterMgr::Instance().value = 5;
    EXPECT_EQ(&CounterMgr::Instance(), &CounterMgr::Instance());
    EXPECT_EQ(CounterMgr::Instance().value, 5);
    ResetAllSingletons();
    EXPECT_FALSE(CounterMgr::HasInstance());
    EXPECT_EQ(CounterMgr::Instance().value, 0);
}

TEST_F(SingletonTest, SceneInstanceMakesAnObjectNamedAfterTheType) {
    ProbeSingleton* instance = ProbeSingleton::Instance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->gameObject().name(), "ProbeSingleton");
    EXPECT_EQ(qs::Scene::Current().FindRoot("ProbeSingleton"), &instance->gameObject());
    EXPECT_EQ(ProbeSingleton::Instance(), instance);
    EXPECT_EQ(qs::Scene::Current().Roots().size(), 1u);
}

TEST_F(SingletonTest, SceneInstanceFindsAnExistingComponent) {
    GameObject* host = GameObject::Create("Launch");
    auto* existing = host->AddComponent<ProbeSingleton>();
    EXPECT_EQ(ProbeSingleton::Instance(), existing);
    // The host is still the sole root, so Instance made no object of its own.
    EXPECT_EQ(qs::Scene::Current().Roots().size(), 1u);
}

TEST_F(SingletonTest, ASecondSceneComponentRemovesItselfAndItsObject) {
    ProbeSingleton* first = ProbeSingleton::Instance();
    qs::LogCapture cap;
    GameObject* other = GameObject::Create("Other");
    // A Ref turns false once its object is destroyed, so it can be tested after the raw pointer
    // has gone stale.
    qs::Ref<GameObject> otherRef = other;
    other->AddComponent<ProbeSingleton>();
    EXPECT_EQ(cap.Count(qs::LogLevel::Warning, "has instance destory ProbeSingleton"), 1);
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(ProbeSingleton::Instance(), first);
}

TEST_F(SingletonTest, AfterTheInstancesObjectIsDestroyedInstanceGivesAFreshOne) {
    ProbeSingleton* first = ProbeSingleton::Instance();
    qs::Ref<ProbeSingleton> firstRef = first;
    GameObject::Destroy(&first->gameObject());
    // No frame has run since Destroy, so Instance must already pass over the destroyed component.
    ProbeSingleton* second = ProbeSingleton::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(firstRef);
    EXPECT_FALSE(second->IsDestroyed());
    EXPECT_EQ(second->gameObject().name(), "ProbeSingleton");
    Frames(1);
    EXPECT_EQ(ProbeSingleton::Instance(), second);
}
