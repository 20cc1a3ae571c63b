// Canvases in camera mode: where a root canvas lies in the UI camera's world at several screen sizes,
// the one mapping between that world and screen pixels, and what goes through it (screen rectangles,
// screen to local and back, the hit test, the event system's world position).

#include "UiFixture.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiCamera.h"

#include <string>

using namespace qs;

namespace {

testing::AssertionResult Near(Vec3 actual, Vec3 expected, float eps) {
    if (NearlyEqual(actual, expected, eps)) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

testing::AssertionResult Near(Vec2 actual, Vec2 expected, float eps) {
    return Near(Vec3{actual.x, actual.y, 0}, Vec3{expected.x, expected.y, 0}, eps);
}

class CanvasCameraMode : public test::UiFixture {
protected:
    static void SetScreen(int width, int height) {
        Screen::width = width;
        Screen::height = height;
    }
    // A root canvas in camera mode scaled for the reference 1080 x 1920, fitting the width.
    static Canvas* MakeCameraCanvas(const char* name, int order = 0) {
        Canvas* c = MakeCanvas(name, order);
        c->SetRenderMode(RenderMode::ScreenSpaceCamera);
        c->gameObject().AddComponent<CanvasScaler>();
        UiLayout::Run();
        return c;
    }
    // An element pinned to the canvas's top right corner: 200 x 100 canvas units, 20 in from the right
    // and 40 down from the top.
    static RectTransform* MakeCornerBadge(Canvas* canvas) {
        GameObject* go = GameObject::Create("Badge", T(canvas));
        RectTransform* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors({1, 1}, {1, 1});
        rt->SetPivot({1, 1});
        rt->SetSizeDelta({200, 100});
        rt->SetAnchoredPosition({-20, -40});
        go->AddComponent<Image>();
        return rt;
    }
};

struct PlacementCase {
    int width, height;
    float scale;     // the scaler's factor, fitting the reference width: width / 1080
    Vec2 canvasSize; // canvas units: the screen over the scale
    float unit;      // world units per canvas unit: scale * 2 * 5 / height
    float halfWidth; // half the screen's width in world units: 5 * width / height
};

} // namespace

TEST_F(CanvasCameraMode, RootCanvasLiesCentredOnTheCameraAxisAtItsPlaneAtEveryScreenSize) {
    const PlacementCase cases[] = {
        {1080, 1920, 1.0f, {1080, 1920}, 0.00520833f, 2.8125f},
        {540, 960, 0.5f, {1080, 1920}, 0.00520833f, 2.8125f},
        {1125, 2436, 1.0416667f, {1080, 2338.56f}, 0.00427617f, 2.3091133f},
        {1536, 2048, 1.4222222f, {1080, 1440}, 0.00694444f, 3.75f},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Clean();
        SetScreen(c.width, c.height);
        Canvas* canvas = MakeCameraCanvas("Canvas");
        RectTransform& rt = canvas->rectTransform();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        EXPECT_TRUE(Near(rt.rect().size(), c.canvasSize, 1e-2f)) << "the size stays in canvas units";
        const Vec3 s = canvas->transform().lossyScale();
        EXPECT_NEAR(s.x, c.unit, 1e-7f);
        EXPECT_NEAR(s.y, c.unit, 1e-7f);
        EXPECT_TRUE(Near(canvas->transform().position(), {0, 0, 100}, 1e-4f));
        Vec3 corners[4];
        rt.GetWorldCorners(corners);
        EXPECT_TRUE(Near(corners[0], {-c.halfWidth, -5, 100}, 1e-4f)) << "half the height is 5 units";
        EXPECT_TRUE(Near(corners[2], {c.halfWidth, 5, 100}, 1e-4f));
        const Rect screen = rt.ScreenRect();
        EXPECT_TRUE(Near(screen.min(), {0, 0}, 1e-2f));
        EXPECT_TRUE(Near(screen.size(), {static_cast<float>(c.width), static_cast<float>(c.height)}, 1e-2f));

        // A layout lands on the same pixels in either mode.
        RectTransform* badgeRect = MakeCornerBadge(canvas);
        const Rect badge = badgeRect->ScreenRect();
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        const Rect expected{w - 220 * c.scale, h - 140 * c.scale, 200 * c.scale, 100 * c.scale};
        EXPECT_TRUE(Near(badge.min(), expected.min(), 1e-2f));
        EXPECT_TRUE(Near(badge.size(), expected.size(), 1e-2f));
        canvas->SetRenderMode(RenderMode::ScreenSpaceOverlay);
        UiLayout::Run();
        EXPECT_TRUE(Near(canvas->transform().position(), {w / 2, h / 2, 0}, 1e-3f));
        const Rect overlay = badgeRect->ScreenRect();
        EXPECT_TRUE(Near(overlay.min(), expected.min(), 1e-2f));
        EXPECT_TRUE(Near(overlay.size(), expected.size(), 1e-2f));
    }
}

TEST_F(CanvasCameraMode, TheUiCameraSpaceIsTheSameOnEveryScreen) {
    // A phone of 9:16 at two densities: the game's positions mean the same place on both.
    for (int density : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "density " << density);
        Clean();
        SetScreen(540 * density, 960 * density);
        const ScreenMapping m = MakeCameraCanvas("Canvas")->screenMapping();
        const float px = static_cast<float>(density);
        // (4, -1) lies beyond the right edge, 2.8125 units from the centre.
        EXPECT_TRUE(Near(m.WorldToScreen({4, -1, 99}), {654 * px, 384 * px}, 1e-3f));
        EXPECT_GT(m.WorldToScreen({4, -1, 99}).x, static_cast<float>(Screen::width));
        EXPECT_TRUE(Near(m.WorldToScreen({2.8125f, 5, 100}), {540 * px, 960 * px}, 1e-3f));
        // A burst of radius 1 is a tenth of the screen's height; 8 units are 80% of it.
        EXPECT_NEAR(m.WorldToScreen({0, 1, 100}).y - m.WorldToScreen({0, 0, 100}).y, 96 * px, 1e-3f);
        EXPECT_NEAR(m.WorldToScreen({0, 8, 100}).y - m.WorldToScreen({0, 0, 100}).y, 768 * px, 1e-3f);
        EXPECT_TRUE(Near(m.ScreenToWorld({654 * px, 384 * px}), {4, -1, 100}, 1e-4f)) << "on the plane";
    }
}

TEST_F(CanvasCameraMode, ScreenPointsRoundTripThroughLocalSpace) {
    struct Case {
        const char* name;
        int width, height;
        Vec3 euler;
        Vec3 scale;
    };
    const Case cases[] = {
        {"upright", 540, 960, {0, 0, 0}, {1, 1, 1}},
        {"turned and scaled on a tall phone", 1125, 2436, {0, 0, 30}, {1.5f, 0.75f, 1}},
        {"tilted towards the camera on a tablet", 1536, 2048, {25, -20, 10}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clean();
        SetScreen(c.width, c.height);
        Canvas* canvas = MakeCameraCanvas("Canvas");
        // A panel off the centre and out of the canvas plane, holding the element.
        RectTransform* panel = MakeRect("Panel", T(canvas), {200, 300, 500, 600});
        panel->transform().SetLocalPosition(panel->transform().localPosition() + Vec3{0, 0, -40});
        RectTransform* item = MakeRect("Item", &panel->transform(), {50, 80, 240, 120});
        item->transform().SetLocalEulerAngles(c.euler);
        item->transform().SetLocalScale(c.scale);
        const Rect r = item->rect();
        const Vec2 points[] = {r.center(), r.min(), r.max(), {r.x + r.width * 0.25f, r.y + r.height * 0.8f}};
        for (Vec2 local : points) {
            const Vec2 screen = item->LocalToScreen(local);
            Vec2 back;
            ASSERT_TRUE(item->ScreenToLocal(screen, back));
            EXPECT_TRUE(Near(back, local, 1e-2f));
        }
        EXPECT_TRUE(item->ContainsScreenPoint(item->LocalToScreen(r.center())));
        EXPECT_FALSE(item->ContainsScreenPoint(item->LocalToScreen({r.x - 5, r.center().y})));
        const Rect bounds = item->ScreenRect();
        for (Vec2 corner : {r.min(), r.max(), Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y}}) {
            const Vec2 at = item->LocalToScreen(corner);
            EXPECT_GE(at.x, bounds.x - 1e-2f);
            EXPECT_LE(at.x, bounds.x + bounds.width + 1e-2f);
            EXPECT_GE(at.y, bounds.y - 1e-2f);
            EXPECT_LE(at.y, bounds.y + bounds.height + 1e-2f);
        }
    }
}

TEST_F(CanvasCameraMode, HitsFindElementsWhereTheyAreOnTheScreen) {
    SetScreen(540, 960);
    Canvas* canvas = MakeCameraCanvas("Canvas");
    // 0.5 pixels per canvas unit: the card covers pixels 50 to 150 across and up.
    Image* card = MakeBox("Card", T(canvas), {100, 100, 200, 200});
    MakeBox("Icon", &card->transform(), {150, 150, 50, 50});
    auto hit = [](Vec2 p) {
        Graphic* g = Raycaster::Raycast(p);
        return g ? g->gameObject().name() : std::string("nothing");
    };
    EXPECT_EQ(hit({60, 60}), "Card");
    EXPECT_EQ(hit({140, 140}), "Icon");
    EXPECT_EQ(hit({160, 100}), "nothing");
    // An overlay canvas below keeps its pixels; the camera canvas on top still wins where it lies.
    Canvas* overlay = MakeCanvas("Overlay", -1);
    MakeBox("Sheet", T(overlay), {0, 0, 540, 960});
    UiLayout::Run();
    EXPECT_EQ(hit({160, 100}), "Sheet");
    EXPECT_EQ(hit({60, 60}), "Card");
    // Turned a quarter round its lower left corner, the card reaches left of it.
    card->transform().SetLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(hit({20, 60}), "Card");
    EXPECT_EQ(hit({60, 60}), "Sheet");
}

TEST_F(CanvasCameraMode, ThePointerCarriesItsWorldPositionAndClicksLand) {
    Canvas* canvas = MakeCameraCanvas("Canvas");
    Image* image = MakeBox("Button", T(canvas), {600, 860, 200, 200});
    int clicks = 0;
    image->gameObject().AddComponent<Button>()->onClick.Add([&] { ++clicks; });
    // 192 pixels per world unit on a 1920-pixel-high screen: one unit right of the centre.
    const Vec2 at{540 + 192, 960};
    Frame([&] {
        Input::SetMousePosition(at);
        Input::SetMouseButton(0, true);
    });
    Frame([] { Input::SetMouseButton(0, false); });
    EXPECT_EQ(clicks, 1);
    const PointerEventData* d = EventSystem::Instance().GetPointer(EventSystem::MOUSE_POINTER_ID);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(Near(d->worldPosition, {1, 0, 100}, 1e-4f));
}

TEST_F(CanvasCameraMode, TheCanvasFollowsItsPlaneAndTheUiCameraSize) {
    Canvas* canvas = MakeCameraCanvas("Canvas");
    canvas->SetPlaneDistance(40);
    UiLayout::Run();
    EXPECT_TRUE(Near(canvas->transform().position(), {0, 0, 40}, 1e-4f));
    UiCamera::orthographicSize = 10;
    UiLayout::Run();
    Vec3 corners[4];
    canvas->rectTransform().GetWorldCorners(corners);
    EXPECT_TRUE(Near(corners[2], {5.625f, 10, 40}, 1e-4f));
    EXPECT_TRUE(Near(canvas->rectTransform().ScreenRect().size(), {1080, 1920}, 1e-2f));
    // A plane out of the camera's view is refused and the canvas stays.
    canvas->SetPlaneDistance(0);
    canvas->SetPlaneDistance(5000);
    EXPECT_FLOAT_EQ(canvas->planeDistance(), 40);
}

TEST_F(CanvasCameraMode, ContentChoosesTheModeAndThePlane) {
    RegisterUiComponents();
    struct Case {
        const char* fields;
        RenderMode mode;
        Vec3 position;
    };
    const Case cases[] = {
        {R"({"sortingOrder": 1})", RenderMode::ScreenSpaceOverlay, {540, 960, 0}},
        {R"({"renderMode": "ScreenSpaceCamera"})", RenderMode::ScreenSpaceCamera, {0, 0, 100}},
        {R"({"renderMode": "ScreenSpaceCamera", "planeDistance": 50})",
         RenderMode::ScreenSpaceCamera,
         {0, 0, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        nlohmann::json canvasFields = nlohmann::json::parse(c.fields);
        canvasFields["type"] = "Canvas";
        nlohmann::json node = nlohmann::json::object();
        node["name"] = "Layer";
        node["components"] = nlohmann::json::array({nlohmann::json{{"type", "RectTransform"}}, canvasFields});
        TemplateLoad load = ParseTemplate(node, "ui/Layer");
        ASSERT_EQ(load.status, TemplateStatus::Ok) << load.error;
        GameObject* go = Instantiate(load.value, nullptr);
        UiLayout::Run();
        auto* canvas = go->GetComponent<Canvas>();
        EXPECT_EQ(canvas->renderMode(), c.mode);
        EXPECT_TRUE(Near(go->transform().position(), c.position, 1e-3f));
        GameObject::Destroy(go);
    }
    // A plane out of range names the field and leaves the default.
    Canvas canvas;
    std::string error;
    EXPECT_FALSE(canvas.LoadFields(nlohmann::json::parse(R"({"planeDistance": 0.1})"), error));
    EXPECT_EQ(error, R"("planeDistance" must be a number from 0.3 to 1000)");
    EXPECT_FLOAT_EQ(canvas.planeDistance(), Canvas::DEFAULT_PLANE_DISTANCE);
}
