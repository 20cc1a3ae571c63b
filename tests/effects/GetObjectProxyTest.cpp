// The reference holder: a template names one of its own objects by path.

#include "effects/GetObjectProxy.h"

#include "effects/GameSceneTest.h"
#include "engine/scene/GameObject.h"

namespace {

using namespace gametest;

// Checks that a path written in a template becomes a reference to an object inside each copy made
// from it. Crane builds a template with two objects named Box, one right under the root and one at
// Arm/Hook/Box, and puts the path on the root's GetObjectProxy. The tests instantiate it and
// compare object1() with what Find gives from the same root.
class GetObjectProxyTest : public GameSceneTest {
protected:
    // A crane-like template whose root names the box on its hook.
    static qs::TemplatePtr Crane(const char* object1) {
        nlohmann::json proxy = {{"type", "GetObjectProxy"}};
        // A null path leaves the field out altogether, which is the case of content that names no
        // object.
        if (object1 != nullptr) proxy["object1"] = object1;
        nlohmann::json node = {
            {"name", "Crane"},
            {"components", {proxy}},
            {"children",
             {{{"name", "Box"}},
              {{"name", "Arm"}, {"children", {{{"name", "Hook"}, {"children", {{{"name", "Box"}}}}}}}}}}};
        qs::TemplateLoad load = qs::ParseTemplate(node, "test/Crane");
        EXPECT_EQ(load.status, qs::TemplateStatus::Ok) << load.error;
        return load.value;
    }
};

TEST_F(GetObjectProxyTest, Object1IsTheObjectAtItsPathInTheSameCopy) {
    qs::TemplatePtr crane = Crane("Arm/Hook/Box");
    ASSERT_NE(crane, nullptr);
    qs::GameObject* a = qs::Instantiate(crane, nullptr);
    // Two copies of one template: a reference kept by the template and not by the copy would give
    // both the same box.
    qs::GameObject* b = qs::Instantiate(crane, nullptr);
    qs::GameObject* boxA = a->GetComponent<GetObjectProxy>()->object1();
    qs::GameObject* boxB = b->GetComponent<GetObjectProxy>()->object1();
    ASSERT_NE(boxA, nullptr);
    EXPECT_EQ(boxA, &a->transform().Find("Arm/Hook/Box")->gameObject());
    EXPECT_NE(boxA, &a->transform().Find("Box")->gameObject())
        << "the path, not the first object of that name";
    EXPECT_EQ(boxB, &b->transform().Find("Arm/Hook/Box")->gameObject()) << "each copy names its own box";
}

TEST_F(GetObjectProxyTest, Object1IsNothingWithoutAnObjectThere) {
    // The cast gives both entries one type; a bare nullptr beside a string would not let the
    // list's type be deduced. A path that leads nowhere still parses and only shows as null when
    // read.
    for (const char* path : {"Arm/Nope", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(path ? path : "no object1");
        qs::TemplatePtr crane = Crane(path);
        ASSERT_NE(crane, nullptr);
        qs::GameObject* go = qs::Instantiate(crane, nullptr);
        EXPECT_EQ(go->GetComponent<GetObjectProxy>()->object1(), nullptr);
    }
}

TEST_F(GetObjectProxyTest, Object1ReadsNothingOnceTheObjectIsDestroyed) {
    qs::GameObject* go = qs::Instantiate(Crane("Arm/Hook/Box"), nullptr);
    auto* proxy = go->GetComponent<GetObjectProxy>();
    ASSERT_NE(proxy->object1(), nullptr);
    // Only the box is destroyed. The proxy sits on the root and lives on, so after the frame it
    // must report null and not the old pointer.
    qs::GameObject::Destroy(proxy->object1());
    Frames(1, 1.0f / 60);
    EXPECT_EQ(proxy->object1(), nullptr);
}

} // namespace
