#pragma once
// The placement of a UI element: a rectangle anchored in its parent's rectangle. Anchors (fractions of
// the parent's rectangle, min and max) say where the element hangs; equal anchors pin it to a point, apart
// ones stretch it with the parent. The pivot (a fraction of its own rectangle) is the point that the
// Transform's local position places: `Transform::localPosition` stays the authority, the pivot's position
// relative to the parent's pivot, so tweens and animations that move local positions just work.
// `anchoredPosition` is the pivot's offset from the anchors' reference point, converted through the
// parent's rectangle; `sizeDelta` is the size beyond what the anchors span.
//
// The rectangle follows its parent lazily: each query first brings the cached placement up to date, and
// the layout pass (UiLayout) does so for every element once a frame. When a parent's rectangle changes,
// a child keeps its anchoredPosition (its local position moves by the shift of its reference point) and
// a stretched child resizes. Moving an element under another parent with `Transform::SetParent` keeps its
// local position, and its anchoredPosition follows from that; `RectTransform::SetParent` with
// `WorldStays::No` keeps the anchoredPosition instead.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Rect.h"
#include "engine/ui/ScreenMapping.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace qs {

class Canvas;
class CanvasGroup;
class Clipper;
class Graphic;

class RectTransform final : public Component {
    QS_COMPONENT(RectTransform)
public:
    RectTransform() = default;
    ~RectTransform() override;

    // The object's RectTransform, found without a cast through every component; nullptr when it has none.
    static RectTransform* Of(const GameObject& go);
    // The object's RectTransform, added when it has none.
    static RectTransform& Require(GameObject& go);

    Vec2 anchorMin() const { return aMin; }
    Vec2 anchorMax() const { return aMax; }
    Vec2 pivot() const { return pivotFraction; }
    Vec2 sizeDelta() const { return sizeDeltaValue; }
    // Anchor and pivot changes keep anchoredPosition and sizeDelta: the rectangle moves with them.
    void SetAnchorMin(Vec2 value);
    void SetAnchorMax(Vec2 value);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 value);
    void SetSizeDelta(Vec2 value);
    // Sets sizeDelta so that the rectangle has `size` under the current anchors.
    void SetSize(Vec2 size);

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 value);

    // The rectangle in its own local space, the pivot at the origin.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }

    // World corners: bottom left, top left, top right, bottom right. Under an overlay canvas world x
    // and y are screen pixels; under a canvas in camera mode they are the UI camera's world units.
    void GetWorldCorners(Vec3 corners[4]) const;
    // The screen functions go through screenMapping(): screen pixels, origin at the bottom left.
    // Bounds of the world corners on the screen.
    Rect ScreenRect() const;
    // The point of the rectangle's plane under a screen point, in local space; false when the plane is
    // seen edge on.
    bool ScreenToLocal(Vec2 screenPoint, Vec2& localPoint) const;
    Vec2 LocalToScreen(Vec2 localPoint) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;

    void SetParent(Transform* parent, WorldStays stays = WorldStays::Yes);

    // The nearest enabled Canvas on this object or above it.
    Canvas* canvas() const;
    // The topmost enabled Canvas on this object or above it, whose render mode places the tree.
    Canvas* rootCanvas() const;
    // Between world positions under this element's root canvas and screen pixels; world x and y are
    // pixels for an element under no canvas.
    ScreenMapping screenMapping() const;
    // UI parts on the same object, linked when they wake.
    Graphic* graphic() const { return graphicLink.Get(); }
    Clipper* clipper() const { return clipperLink.Get(); }
    CanvasGroup* canvasGroup() const { return groupLink.Get(); }
    Canvas* ownCanvas() const { return canvasLink.Get(); }

    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

    // Every cached placement is stale: something moved that the rectangles cannot see for themselves.
    static void InvalidateAll();

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }
    void OnTransformParentChanged() override;

private:
    friend class Canvas;
    friend class CanvasGroup;
    friend class Clipper;
    friend class Graphic;
    friend class UiLayout;

    static std::vector<RectTransform*>& Registry();
    static uint32_t& LayoutGeneration();
    void Unregister();
    // Brings the cached placement up to date with the parent's rectangle.
    void Sync() const;
    void SetAnchorsKeepingPosition(Vec2 min, Vec2 max, Vec2 pivot);
    // Whether any element was moved under another parent since it was last placed (or since the
    // last ask); asking clears it.
    static bool AnyReparented();
    static bool& ReparentedSinceAsked();

    Vec2 aMin{0.5f, 0.5f};
    Vec2 aMax{0.5f, 0.5f};
    Vec2 pivotFraction{0.5f, 0.5f};
    Vec2 sizeDeltaValue{100, 100};
    // From content: applied when the element is first placed under its parent.
    mutable std::optional<Vec2> pendingAnchored;

    mutable bool placed = false;
    mutable uint32_t syncedGeneration = 0;
    mutable Transform* syncedParent = nullptr;
    mutable const RectTransform* placedAgainst = nullptr;
    mutable Ref<RectTransform> parentRect;
    mutable Vec2 refPoint{};
    mutable Rect cachedRect{};
    int registryIndex = -1;

    Ref<Graphic> graphicLink;
    Ref<Clipper> clipperLink;
    Ref<CanvasGroup> groupLink;
    Ref<Canvas> canvasLink;
};

} // namespace qs
