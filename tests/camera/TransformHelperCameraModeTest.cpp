// The screens' canvases lie in the UI camera's space (camera mode): a position on the normal canvas
// becomes, through the main screen, a point of that space where the screen shows it, so coins that
// burst from a container of the port start where the player sees the container.

#include "camera/TransformHelper.h"
#include "effects/GameSceneTest.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/screens/MainWindow.h"

namespace {

using namespace gametest;

class TransformHelperCameraMode : public GameSceneTest {
protected:
    static void LayOut(int width, int height) {
        qs::Screen::width = width;
        qs::Screen::height = height;
        if (UIRootTwoD::Instance() == nullptr) MakeLayerRoot();
        ASSERT_NE(MainWindow::Instance(), nullptr);
        Frames(2, 1.0f / 60);
    }
    static qs::Vec3 CanvasToPosition(qs::Vec3 canvasPos) {
        return MainWindow::Instance()->CanvasToPosition(canvasPos);
    }
    static qs::ScreenMapping NormalMapping() {
        return qs::RectTransform::Of(*UIRootTwoD::Instance()->normalCanvas.Get())->screenMapping();
    }
};

struct ScreenCase {
    int W, H;
    float halfWidth; // half the screen's width in the UI camera's units: 5 * W / H
};

} // namespace

TEST_F(TransformHelperCameraMode, ACanvasPositionBecomesTheUiPointTheScreenShowsThere) {
    const ScreenCase screens[] = {
        {1080, 1920, 2.8125f}, {540, 960, 2.8125f}, {1125, 2436, 2.3091133f}, {1536, 2048, 3.75f}};
    for (const ScreenCase& c : screens) {
        SCOPED_TRACE(testing::Message() << c.W << " x " << c.H);
        LayOut(c.W, c.H);
        const float W = static_cast<float>(c.W), H = static_cast<float>(c.H);
        struct Point {
            qs::Vec3 screen, ui;
        };
        const Point points[] = {
            {{W / 2, H / 2, 0}, {0, 0, 100}},
            {{W, H / 2, 0}, {c.halfWidth, 0, 100}},
            {{0, 0, 0}, {-c.halfWidth, -5, 100}},
            {{W / 2, H * 0.6f, 0}, {0, 1, 100}},
        };
        for (const Point& p : points) {
            const qs::Vec3 ui = CanvasToPosition(TransformHelper::ScreenToCanvas(p.screen));
            EXPECT_TRUE(Near(ui, p.ui, 1e-3f)) << p.screen.x << ", " << p.screen.y;
        }
    }
}

TEST_F(TransformHelperCameraMode, CoinsFromThePortStartWhereThePlayerSeesTheContainer) {
    LayOut(540, 960);
    qs::GameObject* camera = qs::GameObject::Create("Main Camera");
    camera->AddComponent<qs::Camera>()->fieldOfView = 60;
    camera->transform().SetPosition({-25, 54, -58});
    camera->transform().SetEulerAngles({48, 0, 0});
    const qs::ScreenMapping ui = NormalMapping();
    for (qs::Vec3 container : {qs::Vec3{-25, 0, 0}, qs::Vec3{-10, 4, 12}, qs::Vec3{-38, 2, -20}}) {
        const qs::Vec3 seen = camera->GetComponent<qs::Camera>()->WorldToScreenPoint(container);
        const qs::Vec3 at = CanvasToPosition(TransformHelper::WorldToCanvas(container));
        EXPECT_TRUE(Near(ui.WorldToScreen(at), {seen.x, seen.y}, 0.05f))
            << container.x << ", " << container.y << ", " << container.z;
        EXPECT_NEAR(at.z, 100, 1e-3f) << "on the canvases' plane";
    }
}
