/*
 * Tests how anchors, pivot, anchored position and size delta turn into a local position and a
 * rectangle, and which of these values survive a resize, a reparenting or a direct move. Most of
 * the tests hang children below a 400 x 200 panel centred on the canvas, so the panel's corners
 * lie at plus or minus 200 and 100 in its own space. That is the base for most expected numbers.
 * Only the test that changes the screen size runs a layout pass.
 */
#include "UiFixture.h"

using namespace qs;

namespace {

class RectTransformTest : public test::UiFixture {
protected:
    // A 400 x 200 panel, pivot in the middle, in the middle of the canvas.
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas");
        GameObject* go = GameObject::Create("Panel", T(canvas));
        panel = go->AddComponent<RectTransform>();
        panel->SetSizeDelta({400, 200});
    }
    // The child keeps the component's default anchors, pivot and size until a test sets them.
    RectTransform* Child(const char* name) {
        return GameObject::Create(name, &panel->transform())->AddComponent<RectTransform>();
    }

    Canvas* canvas = nullptr;
    RectTransform* panel = nullptr;
};

// The first five vectors are input, the last two members the result. The local position is where
// the child's pivot lies, seen from the parent's pivot; the rectangle is in the child's own space,
// with the pivot as its origin.
struct AnchorCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Vec2 localPosition;
    Rect rect;
};

} // namespace

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangle) {
    // The size is the anchor span plus the size delta: stretched gives 400 - 20 by 200 - 40. The
    // local position is the anchor point plus the anchored position: lower left gives -200 + 10
    // and -100 + 20. The rectangle starts at minus pivot times size, so a pivot of (0.25, 0.75) on
    // 100 x 50 gives (-25, -37.5).
    const AnchorCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, 20},
         {100, 50},
         {10, 20},
         {-50, -25, 100, 50}},
        {"lower left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {-190, -80}, {0, 0, 100, 50}},
        {"upper right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {190, 80}, {-100, -50, 100, 50}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {0, 0}, {-190, -80, 380, 160}},
        {"stretched across",
         {0, 0.5f},
         {1, 0.5f},
         {0, 0.5f},
         {5, 0},
         {-10, 30},
         {-195, 0},
         {0, -15, 390, 30}},
        {"off-centre pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.25f, 0.75f},
         {0, 0},
         {100, 50},
         {0, 0},
         {-25, -37.5f, 100, 50}},
    };
    for (const AnchorCase& c : cases) {
        RectTransform* rt = Child(c.name);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchored);
        Vec3 local = rt->transform().localPosition();
        EXPECT_NEAR(local.x, c.localPosition.x, 1e-4f) << c.name;
        EXPECT_NEAR(local.y, c.localPosition.y, 1e-4f) << c.name;
        EXPECT_EQ(rt->rect(), c.rect) << c.name;
        // The anchored position must read back as it was set, whatever the anchors and pivot.
        EXPECT_EQ(rt->anchoredPosition(), c.anchored) << c.name;
    }
}

TEST_F(RectTransformTest, ParentResizeStretchesStretchedChildrenAndKeepsAnchoredPositions) {
    RectTransform* fill = Child("Fill");
    fill->SetAnchors({0, 0}, {1, 1});
    fill->SetSizeDelta({-20, -20});
    RectTransform* corner = Child("Corner");
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetAnchoredPosition({-30, -40});

    // No layout pass follows: the children's values must be right as soon as they are read.
    panel->SetSizeDelta({600, 300});

    // The anchors span the whole panel, so the fill is 600 - 20 by 300 - 20.
    EXPECT_EQ(fill->rect().size(), (Vec2{580, 280}));
    EXPECT_EQ(corner->anchoredPosition(), (Vec2{-30, -40}));
    // Still 30 and 40 in from the panel's top right corner, which moved out by 100 and 50.
    EXPECT_EQ(corner->transform().localPosition(), (Vec3{270, 110, 0}));
}

TEST_F(RectTransformTest, ScreenResizeReachesEveryLevelThroughTheLayoutPass) {
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetSizeDelta({0, 0});
    RectTransform* bar = Child("Bar");
    bar->SetAnchors({0, 1}, {1, 1});
    // With the pivot on its top edge, the bar hangs down from the top of the panel, and its 120
    // units of height lie inside the screen.
    bar->SetPivot({0.5f, 1});
    bar->SetSizeDelta({0, 120});
    RectTransform* badge = GameObject::Create("Badge", &bar->transform())->AddComponent<RectTransform>();
    badge->SetAnchors({1, 0.5f}, {1, 0.5f});
    badge->SetAnchoredPosition({-60, 0});

    // The new size has to pass through canvas, panel and bar before it reaches the badge, three
    // levels below the canvas.
    Screen::width = 1440;
    Screen::height = 2560;
    UiLayout::Run();

    // Read the transforms, not the rectangles: what a renderer or a tween sees must already be placed.
    Vec3 badgeWorld = badge->transform().position();
    EXPECT_NEAR(badgeWorld.x, 1440 - 60, 1e-3f);
    // The badge is anchored at half the bar's height, which is 120 / 2 = 60 below the top of the
    // screen.
    EXPECT_NEAR(badgeWorld.y, 2560 - 60, 1e-3f);
    EXPECT_EQ(bar->rect().size(), (Vec2{1440, 120}));
}

TEST_F(RectTransformTest, LocalPositionStaysTheAuthority) {
    RectTransform* item = Child("Item");
    item->SetAnchors({0, 0}, {0, 0});
    item->SetAnchoredPosition({50, 50});
    // A tween moves the local position directly.
    item->transform().SetLocalPosition({-100, -20, 5});
    // The anchored position is worked out from the local one: the panel's lower left corner is at
    // (-200, -100), so -100 + 200 = 100 and -20 + 100 = 80.
    EXPECT_EQ(item->anchoredPosition(), (Vec2{100, 80}));
    panel->SetSizeDelta({800, 400});
    EXPECT_EQ(item->anchoredPosition(), (Vec2{100, 80}));
    // The resize keeps the moved position's distance from the anchor: the corner is now at (-400,
    // -200), which gives -300 and -120. The depth of 5 is untouched.
    EXPECT_EQ(item->transform().localPosition(), (Vec3{-300, -120, 5}));
}

TEST_F(RectTransformTest, ChangingAnchorsOrPivotKeepsAnchoredPositionAndSizeDelta) {
    RectTransform* item = Child("Item");
    item->SetSizeDelta({40, 40});
    item->SetAnchoredPosition({10, 10});
    item->SetAnchors({0, 0}, {0, 0});
    EXPECT_EQ(item->anchoredPosition(), (Vec2{10, 10}));
    // The anchor moves from the panel's centre to its lower left corner, and the item moves with
    // it: -200 + 10 and -100 + 10.
    EXPECT_EQ(item->transform().localPosition(), (Vec3{-190, -90, 0}));
    item->SetPivot({0, 0});
    // The local position marks the pivot and stays, so the rectangle itself shifts by half its
    // size, 20 each way.
    EXPECT_EQ(item->rect(), (Rect{0, 0, 40, 40}));
    EXPECT_EQ(item->transform().localPosition(), (Vec3{-190, -90, 0}));
}

TEST_F(RectTransformTest, SetSizeGivesTheSizeUnderStretchedAnchors) {
    RectTransform* item = Child("Item");
    item->SetAnchors({0, 0}, {0.5f, 1});
    item->SetSize({150, 150});
    EXPECT_EQ(item->rect().size(), (Vec2{150, 150}));
    // The anchors span half the width and the full height, 200 x 200, so the delta is 150 - 200 on
    // both axes.
    EXPECT_EQ(item->sizeDelta(), (Vec2{-50, -50}));
}

TEST_F(RectTransformTest, ReparentingKeepsLocalOrAnchoredPositionAsAsked) {
    RectTransform* other = GameObject::Create("Other", T(canvas))->AddComponent<RectTransform>();
    other->SetSizeDelta({1000, 1000});
    RectTransform* a = Child("A");
    RectTransform* b = Child("B");
    for (RectTransform* rt : {a, b}) {
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetAnchoredPosition({20, 30});
    }
    // Reparenting through the transform keeps the local position. The new parent's lower left
    // corner is at (-500, -500), so the anchored position becomes -180 + 500 = 320 and -70 + 500 =
    // 430.
    a->transform().SetParent(&other->transform(), WorldStays::No);
    EXPECT_EQ(a->transform().localPosition(), (Vec3{-180, -70, 0}));
    EXPECT_EQ(a->anchoredPosition(), (Vec2{320, 430}));
    // Reparenting through the RectTransform keeps the anchored position instead, and the local one
    // follows: -500 + 20 and -500 + 30.
    b->SetParent(&other->transform(), WorldStays::No);
    EXPECT_EQ(b->anchoredPosition(), (Vec2{20, 30}));
    EXPECT_EQ(b->transform().localPosition(), (Vec3{-480, -470, 0}));
}

TEST_F(RectTransformTest, CornersAndScreenPointsFollowRotationAndScale) {
    RectTransform* item = Child("Item");
    item->SetSizeDelta({100, 50});
    Vec3 corners[4];
    item->GetWorldCorners(corners);
    // The canvas centre is the screen centre.
    EXPECT_EQ(corners[0], (Vec3{490, 935, 0}));
    EXPECT_EQ(corners[1], (Vec3{490, 985, 0}));
    EXPECT_EQ(corners[2], (Vec3{590, 985, 0}));
    EXPECT_EQ(corners[3], (Vec3{590, 935, 0}));

    item->transform().SetLocalEulerAngles({0, 0, 90});
    item->transform().SetLocalScale({2, 2, 1});
    Vec2 local;
    // The point is 40 above the centre. Undoing the quarter turn puts that along the local x axis,
    // and undoing the scale halves it to 20.
    ASSERT_TRUE(item->ScreenToLocal({540, 1000}, local));
    EXPECT_NEAR(local.x, 20, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    Vec2 back = item->LocalToScreen(local);
    EXPECT_NEAR(back.x, 540, 1e-3f);
    EXPECT_NEAR(back.y, 1000, 1e-3f);
    // Turned upright and doubled, the element spans 100 across and 200 high.
    EXPECT_TRUE(item->ContainsScreenPoint({540 - 45, 960 + 95}));
    // Without the turn the doubled item would reach 100 to each side and contain this point;
    // turned, it reaches only 50.
    EXPECT_FALSE(item->ContainsScreenPoint({540 + 60, 960}));
    Rect screen = item->ScreenRect();
    EXPECT_NEAR(screen.width, 100, 1e-3f);
    EXPECT_NEAR(screen.height, 200, 1e-3f);
}
