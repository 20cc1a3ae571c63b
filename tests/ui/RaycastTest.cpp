/*
 * Tests which graphic a screen point hits, given sibling order, canvas sorting order, transforms,
 * masks and canvas groups. SetUp puts a background over the whole 1080 x 1920 screen, so a point
 * that misses the element under test lands on the background instead of on nothing. Tests add
 * boxes above it, query through HitAt and often change one property and query again. The suite
 * runs once for each of the two render modes named at the end.
 */
#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectMask2D.h"

#include <functional>
#include <string>
#include <vector>

using namespace qs;

namespace {

// Every case holds in both render modes: a scale-1 canvas has pixels for its units either way, and the
// hit test meets the elements where they are on the screen.
class RaycastTest : public test::UiFixture, public testing::WithParamInterface<RenderMode> {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas");
        canvas->SetRenderMode(GetParam());
        // The layout pass follows the change of render mode, so the canvas is laid out for that
        // mode before elements are added and hit.
        UiLayout::Run();
        background = MakeBox("Background", T(canvas), {0, 0, 1080, 1920});
    }
    // Returns the object rather than the graphic, so that tests compare against the owner of a
    // box; null means that nothing was hit.
    static GameObject* HitAt(Vec2 p) {
        Graphic* g = Raycaster::Raycast(p);
        return g ? &g->gameObject() : nullptr;
    }

    Canvas* canvas = nullptr;
    Image* background = nullptr;
};

} // namespace

TEST_P(RaycastTest, LaterSiblingsAndChildrenLieOnTop) {
    Image* a = MakeBox("A", T(canvas), {100, 100, 200, 200});
    Image* b = MakeBox("B", T(canvas), {150, 150, 200, 200});
    Image* inA = MakeBox("InA", T(a), {10, 10, 50, 50});
    // The point lies in both A and B, which overlap from 150 to 300; B wins as the later sibling.
    // InA covers 110 to 160, so it is not involved here but takes the next point from its parent.
    EXPECT_EQ(HitAt({170, 170}), &b->gameObject());
    EXPECT_EQ(HitAt({120, 120}), &inA->gameObject());
    EXPECT_EQ(HitAt({105, 105}), &a->gameObject());
    EXPECT_EQ(HitAt({1000, 1000}), &background->gameObject());
    // This moves B below the background as well as below A.
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(HitAt({170, 170}), &a->gameObject());
}

TEST_P(RaycastTest, ElementsThatTakeNoHitsLetThemThrough) {
    // Each change acts on the box alone or on its holder. The holder carries no graphic, so once
    // the box stops taking hits nothing else stands before the background.
    struct Case {
        const char* name;
        std::function<void(Image&)> change;
    };
    const Case cases[] = {
        {"raycast target off", [](Image& i) { i.raycastTarget = false; }},
        {"object inactive", [](Image& i) { i.gameObject().SetActive(false); }},
        {"parent inactive", [](Image& i) { i.transform().parent()->gameObject().SetActive(false); }},
        {"graphic disabled", [](Image& i) { i.SetEnabled(false); }},
        {"moved away",
         [](Image& i) {
             i.transform().SetLocalPosition({2000, 0, 0});
         }},
        {"turned edge on",
         [](Image& i) {
             i.transform().SetLocalEulerAngles({0, 90, 0});
         }},
    };
    for (const Case& c : cases) {
        RectTransform* holder = MakeRect(c.name, T(canvas), {0, 0, 1080, 1920});
        Image* top = MakeBox("Top", &holder->transform(), {100, 100, 200, 200});
        // Proves that the box takes the hit before the change, so the result after it can only
        // come from the change.
        ASSERT_EQ(HitAt({200, 200}), &top->gameObject()) << c.name;
        c.change(*top);
        EXPECT_EQ(HitAt({200, 200}), &background->gameObject()) << c.name;
        // Destroying the holder takes the box with it, so cases do not pile up on the canvas.
        GameObject::Destroy(&holder->gameObject());
    }
}

TEST_P(RaycastTest, RotatedAndScaledElementsAreHitWhereTheyAreDrawn) {
    Image* bar = MakeBox("Bar", T(canvas), {500, 900, 80, 20});
    RectTransform& rt = bar->rectTransform();
    rt.SetPivot({0.5f, 0.5f});
    // A new pivot leaves the anchored position as it was and so shifts the rectangle; the centre
    // has to be set again afterwards.
    rt.SetAnchoredPosition({540, 960});
    bar->transform().SetLocalEulerAngles({0, 0, 90});
    // Scale applies along the bar's own x axis before the turn: 80 * 2 = 160 ends up vertical,
    // from y 880 to 1040.
    bar->transform().SetLocalScale({2, 1, 1});
    // Upright now: 20 across and 160 high, centred on (540, 960).
    EXPECT_EQ(HitAt({540, 1030}), &bar->gameObject());
    // An unrotated bar would reach from 500 to 580 and contain this point.
    EXPECT_EQ(HitAt({560, 960}), &background->gameObject());
}

TEST_P(RaycastTest, ElementsThatTakeNoHitsStillPlaceTheirChildren) {
    // Neither the holder nor the frame takes hits; their moves and scales still carry the target.
    RectTransform* holder = MakeRect("Holder", T(canvas), {0, 0, 100, 100});
    Image* frame = MakeBox("Frame", &holder->transform(), {0, 0, 100, 100});
    frame->raycastTarget = false;
    Image* dot = MakeBox("Dot", T(frame), {10, 10, 20, 20});
    // With the holder still at the origin, the dot covers 10 to 30.
    EXPECT_EQ(HitAt({20, 20}), &dot->gameObject());
    holder->SetAnchoredPosition({400, 300});
    frame->transform().SetLocalScale({3, 3, 1});
    // The dot now spans 30 to 90 in each direction from the holder's corner.
    EXPECT_EQ(HitAt({20, 20}), &background->gameObject());
    // At 80 the point is within the scaled dot, but an unscaled one would have ended at 30. The
    // next point, at 95, is just past the scaled edge.
    EXPECT_EQ(HitAt({400 + 80, 300 + 80}), &dot->gameObject());
    EXPECT_EQ(HitAt({400 + 95, 300 + 95}), &background->gameObject());
}

// The layers are peeled off from the top: each hit has its layer switched off, which exposes the
// next lower one.
TEST_P(RaycastTest, HigherSortingOrderWinsWhateverTheCreationOrder) {
    // The game's layers, made in a shuffled order, below one root canvas.
    const std::pair<const char*, int> layers[] = {{"System", 3}, {"Normal", 0}, {"Modal", 1}, {"Tips", 2}};
    std::vector<Image*> boxes;
    for (const auto& [name, order] : layers) {
        Canvas* layer = MakeCanvas(name, order, T(canvas));
        // Anchors at opposite corners with a zero size delta make the layer fill the root canvas,
        // so the boxes of the four layers cover the same area.
        layer->rectTransform().SetAnchors({0, 0}, {1, 1});
        layer->rectTransform().SetSizeDelta({0, 0});
        boxes.push_back(MakeBox(name, T(layer), {100, 100, 100, 100}));
    }
    const char* expected[] = {"System", "Tips", "Modal", "Normal", "Background"};
    for (const char* name : expected) {
        GameObject* hit = HitAt({150, 150});
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name(), name);
        // The box's parent is its layer's canvas. The background is left out because its parent is
        // the root canvas, and switching that off would end the test's only remaining target.
        if (hit != &background->gameObject()) hit->transform().parent()->gameObject().SetActive(false);
    }
    // A separate canvas created later but ordered lower stays below.
    Canvas* low = MakeCanvas("Low", -1);
    MakeBox("LowBox", T(low), {0, 0, 1080, 1920});
    EXPECT_EQ(HitAt({150, 150}), &background->gameObject());
    // The new order counts for the very next hit test, with no layout pass between.
    low->SetSortingOrder(5);
    EXPECT_EQ(HitAt({150, 150})->name(), "LowBox");
}

TEST_P(RaycastTest, MasksClipTheHitsOfTheirChildren) {
    // Both kinds of mask must clip alike, so they share the same geometry and points.
    for (bool rectMask : {false, true}) {
        Image* window = MakeBox("Window", T(canvas), {100, 100, 200, 200});
        if (rectMask)
            window->gameObject().AddComponent<RectMask2D>();
        else
            window->gameObject().AddComponent<Mask>();
        // The content covers 50 to 450 on the screen and the window only 100 to 300. The point at
        // 320 is therefore inside the content but outside the mask.
        Image* content = MakeBox("Content", T(window), {-50, -50, 400, 400});
        const char* what = rectMask ? "RectMask2D" : "Mask";
        EXPECT_EQ(HitAt({150, 150}), &content->gameObject()) << what;
        EXPECT_EQ(HitAt({320, 320}), &background->gameObject()) << what;
        // Clipping does not depend on the mask's own graphic taking hits.
        window->raycastTarget = false;
        EXPECT_EQ(HitAt({320, 320}), &background->gameObject()) << what;
        EXPECT_EQ(HitAt({150, 150}), &content->gameObject()) << what;
        GameObject::Destroy(&window->gameObject());
    }
}

TEST_P(RaycastTest, CanvasGroupThatBlocksNothingLetsHitsFallThrough) {
    Image* panel = MakeBox("Panel", T(canvas), {100, 100, 300, 300});
    Image* item = MakeBox("Item", T(panel), {0, 0, 100, 100});
    Image* keep = MakeBox("Keep", T(panel), {200, 200, 100, 100});
    auto* group = panel->gameObject().AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    // On the screen the item covers 100 to 200 and the panel 100 to 400, so the two points test a
    // child of the group and the group's own graphic.
    EXPECT_EQ(HitAt({150, 150}), &background->gameObject());
    EXPECT_EQ(HitAt({250, 250}), &background->gameObject());
    // A group below that ignores its parents takes hits again.
    auto* own = keep->gameObject().AddComponent<CanvasGroup>();
    // Its blocksRaycasts is left at the default; ignoring the parent group alone is enough to
    // bring the hit back.
    own->ignoreParentGroups = true;
    EXPECT_EQ(HitAt({350, 350}), &keep->gameObject());
    // A disabled group no longer has a say, though its blocksRaycasts is still false.
    group->SetEnabled(false);
    EXPECT_EQ(HitAt({150, 150}), &item->gameObject());
}

TEST_P(RaycastTest, RaycastAllListsEveryTargetTopmostFirst) {
    Image* panel = MakeBox("Panel", T(canvas), {100, 100, 300, 300});
    Image* icon = MakeBox("Icon", T(panel), {0, 0, 100, 100});
    Image* ghost = MakeBox("Ghost", T(panel), {0, 0, 100, 100});
    ghost->raycastTarget = false;
    std::vector<Graphic*> hits;
    hits.reserve(8);
    Raycaster::RaycastAll({150, 150}, hits);
    // The ghost lies over the icon at the same place but is left out, since it is no raycast
    // target.
    std::vector<Graphic*> expected{icon, panel, background};
    EXPECT_EQ(hits, expected);
    // The vector still holds three hits; a call that finds nothing must empty it, not append to
    // it.
    Raycaster::RaycastAll({-5, -5}, hits);
    EXPECT_TRUE(hits.empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, RaycastTest,
                         testing::Values(RenderMode::ScreenSpaceOverlay, RenderMode::ScreenSpaceCamera),
                         [](const testing::TestParamInfo<RenderMode>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // name suffixes, and they must differ from each other.
                             return std::string(EnumName(info.param));
                         });
