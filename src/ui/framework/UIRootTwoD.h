#pragma once
// The layer root of the screens: four panels stacked Normal, Modal, Tips, System (lowest first), each
// the canvas of one window layer. One lives in the launch scene for the whole run.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "ui/framework/WindowEnums.h"

class UIRootTwoD : public qs::Component {
    QS_COMPONENT(UIRootTwoD)

public:
    static UIRootTwoD* Instance() { return instance.Get(); }

    // Puts a window's node under the panel of its layer, keeping its own local placement.
    void SortWindow(qs::Transform& winTransform, WindowType winType);
    qs::Transform* Panel(WindowType type) const;
    // Re-applies the canvases' match rule (width below an aspect of 0.7, height above).
    void ApplyScreenMatch();

    qs::Ref<qs::GameObject> normalCanvas;
    qs::Ref<qs::GameObject> modalCanvas;
    qs::Ref<qs::GameObject> tipCanvas;
    qs::Ref<qs::GameObject> systemCanvas;

protected:
    void Awake() override;
    void Update() override;

private:
    static inline qs::Ref<UIRootTwoD> instance;
    int appliedWidth = 0;
    int appliedHeight = 0;
};
