#pragma once
// A dimming mask placed just behind a window while it is open; masks are made on demand and reused.

#include "engine/scene/GameObject.h"
#include "ui/framework/WindowEnums.h"

class MaskItemView {
public:
    explicit MaskItemView(qs::GameObject* itemGO) : ItemGO(itemGO) {}

    // Puts the mask just behind the window node `winTR` and shows it.
    void SetData(qs::Transform& winTR);
    void ClearData();

    qs::Ref<qs::GameObject> ItemGO;
    UIMaskState State = UIMaskState::None;
};
