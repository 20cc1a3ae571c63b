#include "engine/ui/UiLayout.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace qs {
namespace {
// Grids inside grids settle one level per round.
constexpr int MAX_GRID_ROUNDS = 8;
} // namespace

UiLayout& UiLayout::Instance() {
    static UiLayout layout;
    return layout;
}

uint32_t& UiLayout::LastGeneration() {
    static uint32_t generation = 0;
    return generation;
}

void UiLayout::SyncAll() {
    const auto& all = RectTransform::Registry();
    for (size_t i = 0; i < all.size(); ++i)
        all[i]->Sync();
}

void UiLayout::Run() {
    const auto& canvases = Canvas::Active();
    for (size_t i = 0; i < canvases.size(); ++i)
        canvases[i]->RefreshPlacement();

    // A re-parented element changes the rectangles of everything below it, which cannot see that.
    if (RectTransform::AnyReparented()) RectTransform::InvalidateAll();
    if (RectTransform::LayoutGeneration() != LastGeneration()) SyncAll();

    const auto& grids = GridLayoutGroup::Registry();
    for (int round = 0; round < MAX_GRID_ROUNDS; ++round) {
        bool laidOut = false;
        for (size_t i = 0; i < grids.size(); ++i)
            if (grids[i]->isActiveAndEnabled() && grids[i]->LayoutIfNeeded()) laidOut = true;
        if (!laidOut) break;
        SyncAll();
    }
    LastGeneration() = RectTransform::LayoutGeneration();
}

} // namespace qs
