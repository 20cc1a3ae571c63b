/*
 * Checks the scale factor that a scaler works out from the screen size and how it reaches the
 * canvas. The tests set the static Screen size and the scaler's fields, then run UiLayout, which
 * brings the canvas's scale and rectangle up to date. The rectangle is in canvas units, the screen
 * size divided by the scale, while ScreenRect is in pixels. The last test asks scalers directly,
 * without a layout pass.
 */
#include "engine/ui/CanvasScaler.h"

#include "UiFixture.h"

#include <cmath>
#include <string>

using namespace qs;

namespace {

class CanvasScalerTest : public test::UiFixture {};

struct ScaleCase {
    int screenW, screenH;
    float match;
    float scale;
    // Left at zero where only the scale is checked; the size comparison is then skipped.
    Vec2 canvasSize;
};

} // namespace

TEST_F(CanvasScalerTest, ScalesWithTheScreenByMatchingWidthOrHeight) {
    const ScaleCase cases[] = {
        {1080, 1920, 0, 1, {1080, 1920}},
        {1080, 1920, 1, 1, {1080, 1920}},
        // A 3:4 tablet: fitting the width keeps 1080 units across, fitting the height keeps 1920 down.
        {1536, 2048, 0, 1536.0f / 1080.0f, {1080, 1440}},
        {1536, 2048, 1, 2048.0f / 1920.0f, {1440, 1920}},
        // Half way blends in log space: the geometric mean of both scales.
        {1536, 2048, 0.5f, std::sqrt(1536.0f / 1080.0f * 2048.0f / 1920.0f), {0, 0}},
        {540, 960, 0, 0.5f, {1080, 1920}},
    };
    for (const ScaleCase& c : cases) {
        Clean();
        Screen::width = c.screenW;
        Screen::height = c.screenH;
        Canvas* canvas = MakeCanvas("Canvas");
        auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
        scaler->referenceResolution = {1080, 1920};
        scaler->matchWidthOrHeight = c.match;
        UiLayout::Run();
        std::string what =
            std::to_string(c.screenW) + "x" + std::to_string(c.screenH) + " match " + std::to_string(c.match);
        // The direct answer and the factor the layout pass gave the canvas are checked separately,
        // so a fault in passing it on shows up apart from one in the sum.
        EXPECT_NEAR(scaler->ComputeScaleFactor(c.screenW, c.screenH), c.scale, 1e-5f) << what;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f) << what;
        Rect r = canvas->rectTransform().rect();
        if (c.canvasSize.x > 0) {
            EXPECT_NEAR(r.width, c.canvasSize.x, 1e-2f) << what;
            EXPECT_NEAR(r.height, c.canvasSize.y, 1e-2f) << what;
        }
        // Whatever the scale, the canvas covers the screen exactly.
        Rect onScreen = canvas->rectTransform().ScreenRect();
        // On the tablet fitted to the width, 1080 x 1440 units times 1.4222 give back 1536 x 2048
        // pixels.
        EXPECT_NEAR(onScreen.x, 0, 1e-2f) << what;
        EXPECT_NEAR(onScreen.y, 0, 1e-2f) << what;
        EXPECT_NEAR(onScreen.width, static_cast<float>(c.screenW), 1e-2f) << what;
        EXPECT_NEAR(onScreen.height, static_cast<float>(c.screenH), 1e-2f) << what;
    }
}

TEST_F(CanvasScalerTest, CanvasFollowsAScreenResizeAtTheNextLayoutPass) {
    Canvas* canvas = MakeCanvas("Canvas");
    canvas->gameObject().AddComponent<CanvasScaler>()->matchWidthOrHeight = 0;
    UiLayout::Run();
    EXPECT_EQ(canvas->rectTransform().rect().size(), (Vec2{1080, 1920}));
    Screen::width = 2160;
    Screen::height = 3000;
    UiLayout::Run();
    // Matching the width gives 2160 / 1080 = 2, and the height in canvas units follows as 3000 / 2
    // = 1500.
    EXPECT_NEAR(canvas->scaleFactor(), 2.0f, 1e-6f);
    EXPECT_NEAR(canvas->rectTransform().rect().height, 1500.0f, 1e-3f);
}

TEST_F(CanvasScalerTest, ConstantPixelSizeUsesItsScaleFactor) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 2;
    UiLayout::Run();
    // A factor of 2 halves the 1080 x 1920 screen in canvas units, whatever the reference
    // resolution.
    EXPECT_EQ(canvas->rectTransform().rect().size(), (Vec2{540, 960}));
}

TEST_F(CanvasScalerTest, ElementsBelowANestedCanvasUseTheRootScale) {
    Screen::width = 540;
    Screen::height = 960;
    Canvas* root = MakeCanvas("Root");
    root->gameObject().AddComponent<CanvasScaler>();
    Canvas* layer = MakeCanvas("Layer", 1, T(root));
    RectTransform& lrt = layer->rectTransform();
    // Stretched anchors with no size delta make the layer fill the root, so a position in the
    // layer is the same position in the root.
    lrt.SetAnchors({0, 0}, {1, 1});
    lrt.SetSizeDelta({0, 0});
    UiLayout::Run();
    EXPECT_FALSE(layer->isRootCanvas());
    EXPECT_NEAR(layer->scaleFactor(), 0.5f, 1e-6f);
    RectTransform* box = MakeRect("Box", T(layer), {100, 200, 300, 400});
    // The root's 540 / 1080 = 0.5 applies once: 100, 200, 300, 400 become 50, 100, 150, 200.
    // Applying it again at the layer would halve them twice.
    Rect r = box->ScreenRect();
    EXPECT_NEAR(r.x, 50, 1e-3f);
    EXPECT_NEAR(r.y, 100, 1e-3f);
    EXPECT_NEAR(r.width, 150, 1e-3f);
    EXPECT_NEAR(r.height, 200, 1e-3f);
}

TEST_F(CanvasScalerTest, AChangeOfAnyInputAfterAnAnswerGivesWhatANewScalerGives) {
    // The scaler keeps its last answer with what it was worked out from; each step changes one input.
    struct Ask {
        int screenW, screenH;
        Vec2 reference;
        float match;
    };
    // Half way between width and height, so that each input moves the answer.
    const Ask asks[] = {
        {540, 960, {1080, 1920}, 0.5f},  {540, 960, {1080, 1920}, 0.5f}, {600, 960, {1080, 1920}, 0.5f},
        {600, 1000, {1080, 1920}, 0.5f}, {600, 1000, {720, 1920}, 0.5f}, {600, 1000, {720, 1280}, 0.5f},
        {600, 1000, {720, 1280}, 0.3f},  {540, 960, {1080, 1920}, 0.5f},
    };
    auto* kept = MakeCanvas("Canvas")->gameObject().AddComponent<CanvasScaler>();
    // The second ask repeats the first, so a kept answer can serve it; the last returns to the
    // first inputs after the others have replaced that answer.
    for (const Ask& a : asks) {
        kept->referenceResolution = a.reference;
        kept->matchWidthOrHeight = a.match;
        // A new scaler has no earlier answer to reuse, so the exact comparison catches a kept one
        // that ignored a changed input.
        auto* fresh = MakeCanvas("Fresh")->gameObject().AddComponent<CanvasScaler>();
        fresh->referenceResolution = a.reference;
        fresh->matchWidthOrHeight = a.match;
        EXPECT_EQ(kept->ComputeScaleFactor(a.screenW, a.screenH),
                  fresh->ComputeScaleFactor(a.screenW, a.screenH))
            << a.screenW << "x" << a.screenH << " reference " << a.reference.x << "x" << a.reference.y
            << " match " << a.match;
    }
}
