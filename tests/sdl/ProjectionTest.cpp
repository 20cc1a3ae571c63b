// The renderer's matrices against the engine's own geometry: a world point lands on the pixel that
// Camera::WorldToScreenPoint names (so +x is on the right in our left-handed frame), world matrices
// from the scene walk place points as Transform does through scaled and turned parents, normals stay
// perpendicular under uneven scale, and the sun's shadow fit moves only in whole texels.

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/Shape.h"
#include "platform/render/CameraView.h"
#include "platform/render/SceneWalk.h"
#include "platform/render/ShadowMap.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace qs::render;
using qs::Vec3;

namespace {

// Each test builds what it needs in a fresh scene, so the fixture clears the current scene and the
// clock on both sides of it and pins a portrait screen. The first two tests compare the renderer's
// matrices with positions the engine computes itself from the same objects. The last two need no
// scene objects and check properties of the matrices alone: right angles and side for normals,
// whole-texel steps for the shadow map.
class Projection : public testing::Test {
protected:
    void SetUp() override {
        qs::Scene::ResetCurrent();
        qs::Time::Reset();
        // The first test repeats 540 and 960 as literals when it turns clip space into pixels, so
        // change them together.
        qs::Screen::width = 540;
        qs::Screen::height = 960;
    }
    void TearDown() override {
        qs::Scene::ResetCurrent();
        qs::Time::Reset();
    }
};

TEST_F(Projection, WorldPointsLandWhereTheEngineSaysTheyAre) {
    struct Case {
        Vec3 position, euler;
        float fov;
    };
    // The third pose turns about all three axes at once, so a wrong rotation order shows up there.
    const Case cameras[] = {
        {{0, 0, 0}, {0, 0, 0}, 60}, {{-25, 60, -60}, {51, 0, 0}, 60}, {{10, 5, -20}, {20, -35, 10}, 45}};
    const Vec3 points[] = {{0, 0, 10}, {5, 0, 10}, {-3, 2, 30}, {-20, -9, 5}, {12, 1, -4}};
    for (const Case& c : cameras) {
        qs::GameObject* go = qs::GameObject::Create("Camera");
        go->transform().SetPosition(c.position);
        go->transform().SetEulerAngles(c.euler);
        auto* cam = go->AddComponent<qs::Camera>();
        cam->fieldOfView = c.fov;
        const CameraView view = CameraView::Of(*cam, qs::Screen::width, qs::Screen::height);
        for (Vec3 p : points) {
            const Vec3 engine = cam->WorldToScreenPoint(p);
            // A point behind the camera has no meaningful projection. From the first camera, {12,
            // 1, -4} has depth -4 and is skipped.
            if (engine.z <= cam->nearClipPlane) continue;
            const Vec3 ndc = ProjectPoint(view.viewProjection, p);
            // Clip x of 0 maps to pixel 270 and 0.5 to 405. Neither axis is flipped, as both sides
            // count y upwards.
            EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 540, engine.x, 0.05f);
            EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 960, engine.y, 0.05f);
            EXPECT_GT(ndc.z, -1);
            EXPECT_LT(ndc.z, 1);
        }
        qs::GameObject::Destroy(go);
    }
    // The plain case spelt out: looking along +z, a point at +x is right of the centre, +y above it.
    qs::GameObject* go = qs::GameObject::Create("Camera");
    const CameraView view = CameraView::Of(*go->AddComponent<qs::Camera>(), 540, 960);
    EXPECT_GT(ProjectPoint(view.viewProjection, {1, 0, 10}).x, 0);
    EXPECT_GT(ProjectPoint(view.viewProjection, {0, 1, 10}).y, 0);
    // Depth has to grow with distance.
    EXPECT_LT(ProjectPoint(view.viewProjection, {0, 0, 10}).z,
              ProjectPoint(view.viewProjection, {0, 0, 20}).z);
}

TEST_F(Projection, SceneWalkPlacesShapesAsTransformsDoAndSortsWhatItDraws) {
    qs::GameObject* sea = qs::GameObject::Create(SceneWalk::SEA_NAME);
    sea->transform().SetLocalPosition({1, 2, 3});
    sea->transform().SetLocalScale({2, 1, 3});
    sea->transform().SetLocalEulerAngles({0, 30, 0});
    qs::GameObject* wave = qs::GameObject::Create("Wave", &sea->transform());
    wave->transform().SetLocalPosition({4, 5, 6});
    // A turned child under an unevenly scaled parent is sheared, which no single position,
    // rotation and scale can express; only the product of the two matrices places it correctly.
    wave->transform().SetLocalEulerAngles({10, 20, 30});
    wave->transform().SetLocalScale({1, 0.5f, 2});
    wave->AddComponent<qs::Shape>();
    qs::GameObject* ghost = qs::GameObject::Create("Glass");
    ghost->AddComponent<qs::Shape>()->color.a = 0.5f;
    qs::GameObject* hidden = qs::GameObject::Create("Hidden");
    hidden->AddComponent<qs::Shape>();
    hidden->SetActive(false);
    qs::GameObject* off = qs::GameObject::Create("Off");
    off->AddComponent<qs::Shape>()->SetEnabled(false);
    qs::GameObject* panel = qs::GameObject::Create("Panel");
    panel->AddComponent<qs::RectTransform>();
    // The shape sits on a plain child, not on the RectTransform's own object, so the walk has to
    // drop the whole branch.
    qs::GameObject::Create("InPanel", &panel->transform())->AddComponent<qs::Shape>();

    SceneWalk walk;
    walk.Collect(qs::Scene::Current());
    // Asserted rather than expected, because element 0 is read below.
    ASSERT_EQ(walk.Opaque().size(), 1u) << "inactive, disabled and UI objects are left out";
    ASSERT_EQ(walk.Transparent().size(), 1u);
    EXPECT_TRUE(walk.Opaque()[0].water) << "below the sea";
    EXPECT_FALSE(walk.Transparent()[0].water);
    // The origin pins the translation, the unit x point one axis, and the last point mixes all
    // three.
    for (Vec3 local : {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0.3f, -2, 5}}) {
        EXPECT_TRUE(qs::NearlyEqual(TransformPoint(walk.Opaque()[0].model, local),
                                    wave->transform().TransformPoint(local), 1e-3f));
    }
}

TEST_F(Projection, NormalsStayPerpendicularUnderUnevenScale) {
    const Mat4 m = Trs({3, 1, 2}, qs::FromEuler({15, 40, -20}), {3, 0.5f, 1.5f});
    // Take the scale alone: v becomes (0, 0.5, 1.5) and the normal (0, -1, 1), scaled the same
    // way, (0, -0.5, 1.5), whose dot product with it is 2. Dividing by the scale instead gives (0,
    // -2, 0.67) and a dot product of 0.
    const Mat3 n = NormalMatrix(m);
    // A surface spanned by two directions, and its normal, before and after.
    const Vec3 u{1, 0, 0}, v{0, 1, 1}, normal = qs::Cross(u, v);
    const Vec3 tu = TransformDirection(m, u), tv = TransformDirection(m, v);
    // Mat3 is stored by columns, so m[0], m[1] and m[2] all multiply normal.x. The result isn't
    // normalised; only its direction matters below.
    const Vec3 tn{n.m[0] * normal.x + n.m[3] * normal.y + n.m[6] * normal.z,
                  n.m[1] * normal.x + n.m[4] * normal.y + n.m[7] * normal.z,
                  n.m[2] * normal.x + n.m[5] * normal.y + n.m[8] * normal.z};
    EXPECT_NEAR(qs::Dot(tn, tu), 0, 1e-4f);
    EXPECT_NEAR(qs::Dot(tn, tv), 0, 1e-4f);
    // A flipped normal would still pass both checks above.
    EXPECT_GT(qs::Dot(tn, qs::Cross(tu, tv)), 0) << "still the outside";
}

TEST_F(Projection, ShadowFitMovesInWholeTexelsAsTheCameraPans) {
    const Vec3 sun = qs::Normalize(Vec3{-0.42f, 0.8f, -0.43f});
    ShadowFit fit{{-25, 60, -60}, qs::FromEuler({51, 0, 0}), 60, 0.5625f, 0.3f, 500};
    const Mat4 a = ShadowMap::Fit(fit, sun);
    const Vec3 p{-30, 0, 10};
    for (float dx : {0.013f, 0.37f, 4.9f}) {
        // Each offset starts again from -25, so b is always compared with the same unmoved fit.
        fit.cameraPosition.x = -25 + dx;
        const Mat4 b = ShadowMap::Fit(fit, sun);
        const Vec3 pa = ProjectPoint(a, p), pb = ProjectPoint(b, p);
        // From clip space to texels of the map.
        const float texels = (pb.x - pa.x) * 0.5f * ShadowMap::SIZE,
                    texelsY = (pb.y - pa.y) * 0.5f * ShadowMap::SIZE;
        // Clip space is 2 wide, hence the half. Zero counts as whole too: a small pan may leave
        // the map where it was. A fractional shift would make shadow edges shimmer as the camera
        // moves.
        EXPECT_NEAR(texels, std::round(texels), 0.02f) << dx;
        EXPECT_NEAR(texelsY, std::round(texelsY), 0.02f) << dx;
        EXPECT_GE(pb.x, -1);
        EXPECT_LE(pb.x, 1) << "the point stays in the map";
    }
}

} // namespace
