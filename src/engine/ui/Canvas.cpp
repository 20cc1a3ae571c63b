/*
 * Keeps the sorted list of enabled canvases and fits root canvases to the screen. Enabling a
 * canvas lists it, sorts the list and places it; disabling or destroying takes it off again.
 * RefreshPlacement compares the screen, scale, mode, plane and camera size with the values last
 * applied, and only on a difference rewrites the rectangle, mapping and transform. Nested canvases
 * are not placed here: they take their scale and mapping from the root found by walking up the
 * parents.
 */
#include "engine/ui/Canvas.h"

#include "engine/content/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCamera.h"

#include <algorithm>

namespace qs {
namespace {
// Shared by all canvases, so each enabling gets its own number to settle equal sorting orders.
uint64_t nextEnableSequence = 0;
} // namespace

std::vector<Canvas*>& Canvas::ActiveList() {
    // Never destroyed: canvases of a scene torn down at exit still take themselves off the list.
    static std::vector<Canvas*>& list = *[] {
        auto* v = new std::vector<Canvas*>();
        v->reserve(32);
        return v;
    }();
    return list;
}

const std::vector<Canvas*>& Canvas::Active() {
    return ActiveList();
}

void Canvas::SortActive() {
    // Insertion sort: the list is short and nearly sorted, and std::stable_sort may allocate.
    auto& list = ActiveList();
    for (size_t i = 1; i < list.size(); ++i) {
        Canvas* c = list[i];
        size_t j = i;
        // Larger entries shift up until the place for c is found: with orders 0, 5, 2, the 5 moves
        // to the end and 2 stops behind 0.
        while (j > 0 &&
               (list[j - 1]->order > c->order ||
                (list[j - 1]->order == c->order && list[j - 1]->enableSequence > c->enableSequence))) {
            list[j] = list[j - 1];
            --j;
        }
        list[j] = c;
    }
}

Canvas::~Canvas() {
    Deactivate();
}

void Canvas::Deactivate() {
    // OnDisable, OnDestroy and the destructor all come through here, so repeated calls must do
    // nothing.
    if (!listed) return;
    auto& list = ActiveList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    listed = false;
}

void Canvas::SetSortingOrder(int value) {
    if (value == order) return;
    order = value;
    // A canvas not in the list needs no sort now, as OnEnable sorts when it joins.
    if (listed) SortActive();
}

RectTransform& Canvas::rectTransform() const {
    return RectTransform::Require(gameObject());
}

void Canvas::SetPlaneDistance(float value) {
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected too.
    if (!(value >= UiCamera::NEAR_CLIP && value <= UiCamera::FAR_CLIP)) {
        log::Error("{}: Canvas: planeDistance {} is outside the UI camera's view ({} to {})",
                   gameObject().name(), value, UiCamera::NEAR_CLIP, UiCamera::FAR_CLIP);
        return;
    }
    plane = value;
}

Canvas* Canvas::RootOf(const Transform& node) {
    Canvas* root = nullptr;
    for (const Transform* t = &node; t != nullptr; t = t->parent()) {
        RectTransform* rt = RectTransform::Of(t->gameObject());
        Canvas* c = rt ? rt->ownCanvas() : nullptr;
        // The walk goes on past a match, so the last one kept is the topmost; disabled canvases
        // are passed over.
        if (c != nullptr && c->enabled()) root = c;
    }
    return root;
}

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform().parent();
    // The search starts at the parent, so this canvas's own enabled flag plays no part.
    return parent == nullptr || RootOf(*parent) == nullptr;
}

const Canvas& Canvas::rootCanvas() const {
    const Transform* parent = transform().parent();
    const Canvas* above = parent ? RootOf(*parent) : nullptr;
    return above != nullptr ? *above : *this;
}

float Canvas::scaleFactor() const {
    return rootCanvas().appliedScale;
}

void Canvas::Awake() {
    RectTransform& rt = RectTransform::Require(gameObject());
    rt.canvasLink = this;
}

void Canvas::OnEnable() {
    // A canvas enabled again gets a new number and so moves on top of others with the same order.
    enableSequence = ++nextEnableSequence;
    if (!listed) {
        ActiveList().push_back(this);
        listed = true;
    }
    SortActive();
    // No real width equals -1, so the next placement that gets past the root and screen size
    // checks is applied even if nothing else changed.
    appliedWidth = -1;
    RefreshPlacement();
}

void Canvas::OnDisable() {
    Deactivate();
}

void Canvas::OnDestroy() {
    Deactivate();
    // Cleared only while it still points here, so a link to another canvas is left alone.
    if (RectTransform* rt = RectTransform::Of(gameObject()); rt != nullptr && rt->canvasLink.Get() == this)
        rt->canvasLink.Reset();
}

bool Canvas::RefreshPlacement() {
    if (!isRootCanvas()) return false;
    int width = Screen::width;
    int height = Screen::height;
    // A minimised window reports no size: keep the last placement.
    if (width <= 0 || height <= 0) return false;
    // A scaler once found is kept; while there is none, each call looks again, so one added later
    // is picked up.
    if (!scaler) scaler = gameObject().GetComponent<CanvasScaler>();
    float scale = scaler && scaler->enabled() ? scaler->ComputeScaleFactor(width, height) : 1.0f;
    const float cameraSize =
        UiCamera::orthographicSize > 0 ? UiCamera::orthographicSize : UiCamera::DEFAULT_ORTHOGRAPHIC_SIZE;
    if (width == appliedWidth && height == appliedHeight && scale == appliedScale && mode == appliedMode &&
        plane == appliedPlane && cameraSize == appliedCameraSize)
        return false;
    appliedWidth = width;
    appliedHeight = height;
    appliedScale = scale;
    appliedMode = mode;
    appliedPlane = plane;
    appliedCameraSize = cameraSize;

    const float w = static_cast<float>(width), h = static_cast<float>(height);
    RectTransform& rt = rectTransform();
    // A 1920 by 1080 screen at scale 1.5 gives a rectangle of 1280 by 720 canvas units.
    rt.SetSizeDelta({w / scale, h / scale});
    Vec2 pivot = rt.pivot();
    // World units per screen pixel, and the world point of the screen's lower left corner.
    float unit = 1;
    Vec3 corner{};
    if (mode == RenderMode::ScreenSpaceCamera) {
        mapping = ScreenMapping::Camera(width, height, cameraSize, plane);
        unit = 1 / mapping.pixelsPerUnit;
        corner = {-w * 0.5f * unit, -h * 0.5f * unit, plane};
    } else {
        mapping = ScreenMapping::Overlay();
    }
    Transform& t = transform();
    Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3::One();
    // Dividing by the parent's scale makes the world scale come out as s: for s 1.5 under a parent
    // scale of 2, the local scale is 0.75. A zero parent scale leaves s undivided rather than
    // giving infinity.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    const float s = scale * unit;
    t.SetLocalScale({safeDiv(s, parentScale.x), safeDiv(s, parentScale.y), safeDiv(s, parentScale.z)});
    t.SetRotation(Quat::Identity());
    // The position is that of the pivot, not the corner: in overlay mode a centred pivot on a 1920
    // by 1080 screen lands at (960, 540, 0).
    t.SetPosition(corner + Vec3{w * pivot.x * unit, h * pivot.y * unit, 0});
    return true;
}

bool Canvas::LoadFields(const nlohmann::json& fields, std::string& error) {
    FieldReader r(fields, error);
    r.Int("sortingOrder", order)
        .Enum("renderMode", mode)
        .Float("planeDistance", plane, UiCamera::NEAR_CLIP, UiCamera::FAR_CLIP)
        .Enabled(*this);
    return r.Finish();
}

} // namespace qs
