/*
 * Lends a mask object to a window and hides it again for reuse.
 */
#include "ui/framework/MaskItemView.h"

void MaskItemView::SetData(qs::Transform& winTR) {
    qs::GameObject* go = ItemGO.Get();
    if (go == nullptr) return;
    go->layer = winTR.gameObject().layer;
    go->SetName("Mask");
    go->transform().SetParent(winTR.parent(), qs::WorldStays::No);
    // Read after the reparenting, which can shift siblings; a window at 3 gives its place to the
    // mask and moves to 4.
    int index = winTR.GetSiblingIndex();
    go->transform().SetSiblingIndex(index);
    winTR.SetSiblingIndex(index + 1);
    State = UIMaskState::Use;
    go->SetActive(true);
}

void MaskItemView::ClearData() {
    State = UIMaskState::None;
    if (qs::GameObject* go = ItemGO.Get()) go->SetActive(false);
}
