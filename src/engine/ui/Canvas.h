#pragma once
// The root of a UI tree, drawn as an overlay on the screen. A root canvas (one with no canvas above it)
// covers the screen: its rectangle is the screen size divided by its scale factor (from a CanvasScaler on
// the same object, 1 without one), and its transform is kept so that world x and y are screen pixels.
// A canvas below another is an ordinary element that starts a drawing group of its own. Groups draw,
// and take hits, in ascending sortingOrder: a higher one is on top; equal orders keep the order in which
// the canvases were enabled.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <vector>

namespace qs {

class CanvasScaler;
class RectTransform;

class Canvas final : public Component {
    QS_COMPONENT(Canvas)
public:
    ~Canvas() override;

    int sortingOrder() const { return order; }
    void SetSortingOrder(int value);

    // Screen pixels per canvas unit, for this canvas and everything below it.
    float scaleFactor() const;
    // No enabled canvas above this one.
    bool isRootCanvas() const;
    RectTransform& rectTransform() const;

    // Canvases that are active and enabled, in drawing order (the last is on top).
    static const std::vector<Canvas*>& Active();

    // A root canvas re-places itself over the screen when the screen size or its scale changed; returns
    // whether it moved. The layout pass calls this every frame.
    bool RefreshPlacement();

    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    static std::vector<Canvas*>& ActiveList();
    static void SortActive();
    void Deactivate();

    int order = 0;
    uint64_t enableSequence = 0;
    bool listed = false;
    Ref<CanvasScaler> scaler;
    int appliedWidth = -1;
    int appliedHeight = -1;
    float appliedScale = 1;
};

} // namespace qs
