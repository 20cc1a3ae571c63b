// What the scene walk hands the passes: the port's walk leaves out everything under a UI element, 3D
// content in windows included, and a window's 3D subtree is collected on its own, placed through the
// canvas above it.

#include "platform/render/SceneWalk.h"

#include "engine/core/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "engine/visual/Shape.h"

#include <gtest/gtest.h>

using namespace qs;
using qs::render::SceneWalk;

namespace {

class SceneWalkTest : public testing::Test {
protected:
    void SetUp() override {
        Scene::ResetCurrent();
        Screen::width = 1080;
        Screen::height = 1920;
        GameObject* quay = GameObject::Create("Quay");
        quay->AddComponent<Shape>()->color = Color::White();
        GameObject* window = GameObject::Create("Window");
        Canvas* canvas = window->AddComponent<Canvas>();
        canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
        GameObject* panel = GameObject::Create("Panel", &window->transform());
        panel->AddComponent<RectTransform>();
        model = GameObject::Create("Model", &panel->transform());
        model->transform().SetLocalPosition({192, 0, -96});
        model->AddComponent<Shape>();
        GameObject::Create("Part", &model->transform())->AddComponent<Shape>()->color = Color::Black();
        UiLayout::Run();
    }
    void TearDown() override { Scene::ResetCurrent(); }

    GameObject* model = nullptr;
};

} // namespace

TEST_F(SceneWalkTest, ThePortsWalkLeavesOutTheContentOfWindows) {
    SceneWalk walk;
    walk.Collect(Scene::Current());
    ASSERT_EQ(walk.Opaque().size(), 1u);
    EXPECT_EQ(walk.Opaque()[0].shape->gameObject().name(), "Quay");
}

TEST_F(SceneWalkTest, AWindowsSubtreeIsPlacedThroughItsCanvas) {
    SceneWalk walk(16, 4);
    walk.CollectSubtree(*model);
    ASSERT_EQ(walk.Opaque().size(), 2u);
    // 192 canvas units right of the centre and 96 towards the camera, at 1/192 world units each.
    const render::Mat4& m = walk.Opaque()[0].model;
    const Vec3 at = render::TransformPoint(m, {});
    EXPECT_NEAR(at.x, 1, 1e-4f);
    EXPECT_NEAR(at.y, 0, 1e-4f);
    EXPECT_NEAR(at.z, 99.5f, 1e-4f);
    EXPECT_NEAR(render::TransformDirection(m, Vec3::Up()).y, 1.0f / 192, 1e-6f);
    model->SetActive(false);
    walk.CollectSubtree(*model);
    EXPECT_TRUE(walk.Empty());
}
