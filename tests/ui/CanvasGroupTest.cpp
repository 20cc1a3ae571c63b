/*
 * Checks how alpha and interactability pass from canvas groups on a window and a panel down to an
 * icon with a button, as groups are switched to ignore their parents or disabled.
 */
#include "engine/ui/CanvasGroup.h"

#include "UiFixture.h"
#include "engine/ui/Button.h"

using namespace qs;

namespace {
class CanvasGroupTest : public test::UiFixture {};
} // namespace

TEST_F(CanvasGroupTest, GroupsCombineDownTheTreeUntilOneIgnoresItsParents) {
    Canvas* canvas = MakeCanvas("Canvas");
    Image* window = MakeBox("Window", T(canvas), {0, 0, 500, 500});
    Image* panel = MakeBox("Panel", T(window), {0, 0, 200, 200});
    Image* icon = MakeBox("Icon", T(panel), {0, 0, 50, 50});
    icon->SetAlpha(0.5f);
    Button* button = icon->gameObject().AddComponent<Button>();
    auto* outer = window->gameObject().AddComponent<CanvasGroup>();
    auto* inner = panel->gameObject().AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    inner->alpha = 0.4f;
    // The icon's own alpha multiplies with both groups above it: 0.5 * 0.5 * 0.4 = 0.1.
    EXPECT_FLOAT_EQ(icon->InheritedAlpha(), 0.5f * 0.5f * 0.4f);
    EXPECT_FLOAT_EQ(window->InheritedAlpha(), 0.5f);

    outer->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    inner->ignoreParentGroups = true;
    EXPECT_TRUE(button->IsInteractable());
    EXPECT_FLOAT_EQ(icon->InheritedAlpha(), 0.5f * 0.4f);

    // Disabling the inner group also drops its ignoreParentGroups, so the window's group reaches
    // the button again.
    inner->SetEnabled(false);
    EXPECT_FALSE(button->IsInteractable()) << "a disabled group is no group";
    EXPECT_FLOAT_EQ(icon->InheritedAlpha(), 0.5f * 0.5f);
}
