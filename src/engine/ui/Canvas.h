#pragma once
// The root of a UI tree. A root canvas (one with no canvas above it) covers the screen: its rectangle is
// the screen size divided by its scale factor (from a CanvasScaler on the same object, 1 without one).
// Its render mode says how its world space meets the screen:
//   ScreenSpaceOverlay  the transform is kept so that world x and y are screen pixels;
//   ScreenSpaceCamera   the canvas is a plane `planeDistance` in front of the UI camera (UiCamera),
//                       centred on its axis, and one canvas unit is scaleFactor * 2 * orthographicSize /
//                       screenHeight world units, so every canvas in this mode shares one world space
//                       whatever the screen's pixels.
// screenMapping() turns world positions under a canvas into screen pixels and back. A canvas below
// another is an ordinary element that starts a drawing group of its own; its root's mode and mapping
// hold for it. Groups draw, and take hits, in ascending sortingOrder: a higher one is on top; equal
// orders keep the order in which the canvases were enabled.

#include "engine/core/EnumNames.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/ScreenMapping.h"

#include <cstdint>
#include <vector>

namespace qs {

class CanvasScaler;
class RectTransform;
class Transform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

template <>
struct EnumInfo<RenderMode> {
    static constexpr std::string_view typeName = "RenderMode";
    static constexpr std::pair<RenderMode, std::string_view> entries[] = {
        {RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
        {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
    };
};

class Canvas final : public Component {
    QS_COMPONENT(Canvas)
public:
    static constexpr float DEFAULT_PLANE_DISTANCE = 100;

    ~Canvas() override;

    int sortingOrder() const { return order; }
    void SetSortingOrder(int value);

    // Read by a root canvas at every layout pass; a change re-places it.
    RenderMode renderMode() const { return mode; }
    void SetRenderMode(RenderMode value) { mode = value; }
    // World distance of the canvas's plane in front of the UI camera, in camera mode.
    float planeDistance() const { return plane; }
    void SetPlaneDistance(float value);

    // Screen pixels per canvas unit, for this canvas and everything below it.
    float scaleFactor() const;
    // No enabled canvas above this one.
    bool isRootCanvas() const;
    // The topmost enabled canvas at or above this one.
    const Canvas& rootCanvas() const;
    RectTransform& rectTransform() const;
    // Between the world space of this canvas's root and screen pixels, as of its last placement.
    ScreenMapping screenMapping() const { return rootCanvas().mapping; }

    // The topmost enabled canvas on `node` or above it; nullptr when there is none.
    static Canvas* RootOf(const Transform& node);

    // Canvases that are active and enabled, in drawing order (the last is on top).
    static const std::vector<Canvas*>& Active();

    // A root canvas re-places itself when the screen size, its scale, its render mode, its plane or the
    // UI camera changed; returns whether it moved. The layout pass calls this every frame.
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
    RenderMode mode = RenderMode::ScreenSpaceOverlay;
    float plane = DEFAULT_PLANE_DISTANCE;
    uint64_t enableSequence = 0;
    bool listed = false;
    Ref<CanvasScaler> scaler;
    int appliedWidth = -1;
    int appliedHeight = -1;
    float appliedScale = 1;
    RenderMode appliedMode = RenderMode::ScreenSpaceOverlay;
    float appliedPlane = DEFAULT_PLANE_DISTANCE;
    float appliedCameraSize = 0;
    ScreenMapping mapping;
};

} // namespace qs
