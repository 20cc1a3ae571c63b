/*
 * Holds the four layer canvases and moves windows under them. Awake registers the instance, looks
 * the panels up by child name and sets the match of their scalers; Update repeats that when the
 * screen size differs from the one last applied. SortWindow gets the panel for a window type from
 * Panel and leaves the window where it is when there is none.
 */
#include "ui/framework/UIRootTwoD.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"

void UIRootTwoD::Awake() {
    // A second root destroys its own object and leaves the registered one in place.
    if (instance.Get() != nullptr && instance.Get() != this) {
        qs::log::Info(" UIRoot2D Already Awaked !!! ");
        qs::GameObject::Destroy(&gameObject());
        return;
    }
    instance = this;
    auto find = [this](const char* name) -> qs::GameObject* {
        qs::Transform* t = transform().Find(name);
        return t ? &t->gameObject() : nullptr;
    };
    normalCanvas = find("NormalPanel");
    modalCanvas = find("ModalPanel");
    tipCanvas = find("TipsPanel");
    systemCanvas = find("SystemPanel");
    gameObject().persistent = true;
    ApplyScreenMatch();
}

void UIRootTwoD::Update() {
    if (qs::Screen::width != appliedWidth || qs::Screen::height != appliedHeight) ApplyScreenMatch();
}

void UIRootTwoD::ApplyScreenMatch() {
    appliedWidth = qs::Screen::width;
    appliedHeight = qs::Screen::height;
    // 1080 by 1920 gives 0.5625 and matches the width; 1536 by 2048 gives 0.75 and matches the
    // height. A height of zero counts as aspect 1, which avoids the division.
    float aspect =
        appliedHeight > 0 ? static_cast<float>(appliedWidth) / static_cast<float>(appliedHeight) : 1.0f;
    // Wide screens (tablets) fit the reference height; tall phones fit the reference width.
    float match = aspect > 0.7f ? 1.0f : 0.0f;
    for (const auto* canvas : {&normalCanvas, &modalCanvas, &tipCanvas, &systemCanvas}) {
        if (qs::GameObject* go = canvas->Get())
            if (auto* scaler = go->GetComponent<qs::CanvasScaler>()) scaler->matchWidthOrHeight = match;
    }
}

qs::Transform* UIRootTwoD::Panel(WindowType type) const {
    qs::GameObject* go = nullptr;
    switch (type) {
    case WindowType::Normal:
        go = normalCanvas.Get();
        break;
    case WindowType::Modal:
        go = modalCanvas.Get();
        break;
    case WindowType::Tips:
        go = tipCanvas.Get();
        break;
    case WindowType::System:
        go = systemCanvas.Get();
        break;
    }
    return go ? &go->transform() : nullptr;
}

void UIRootTwoD::SortWindow(qs::Transform& winTransform, WindowType winType) {
    qs::Transform* panel = Panel(winType);
    if (panel == nullptr) return;
    winTransform.SetParent(panel, qs::WorldStays::No);
}
