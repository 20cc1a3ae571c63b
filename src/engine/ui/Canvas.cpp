#include "engine/ui/Canvas.h"

#include "engine/content/FieldReader.h"
#include "engine/core/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace qs {
namespace {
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
    if (!listed) return;
    auto& list = ActiveList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    listed = false;
}

void Canvas::SetSortingOrder(int value) {
    if (value == order) return;
    order = value;
    if (listed) SortActive();
}

RectTransform& Canvas::rectTransform() const {
    return RectTransform::Require(gameObject());
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        RectTransform* rt = RectTransform::Of(t->gameObject());
        Canvas* above = rt ? rt->ownCanvas() : nullptr;
        if (above != nullptr && above->enabled()) return false;
    }
    return true;
}

float Canvas::scaleFactor() const {
    const Canvas* root = this;
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        RectTransform* rt = RectTransform::Of(t->gameObject());
        Canvas* above = rt ? rt->ownCanvas() : nullptr;
        if (above != nullptr && above->enabled()) root = above;
    }
    return root->appliedScale;
}

void Canvas::Awake() {
    RectTransform& rt = RectTransform::Require(gameObject());
    rt.canvasLink = this;
}

void Canvas::OnEnable() {
    enableSequence = ++nextEnableSequence;
    if (!listed) {
        ActiveList().push_back(this);
        listed = true;
    }
    SortActive();
    appliedWidth = -1;
    RefreshPlacement();
}

void Canvas::OnDisable() {
    Deactivate();
}

void Canvas::OnDestroy() {
    Deactivate();
    if (RectTransform* rt = RectTransform::Of(gameObject()); rt != nullptr && rt->canvasLink.Get() == this)
        rt->canvasLink.Reset();
}

bool Canvas::RefreshPlacement() {
    if (!isRootCanvas()) return false;
    int width = Screen::width;
    int height = Screen::height;
    // A minimised window reports no size: keep the last placement.
    if (width <= 0 || height <= 0) return false;
    if (!scaler) scaler = gameObject().GetComponent<CanvasScaler>();
    float scale = scaler && scaler->enabled() ? scaler->ComputeScaleFactor(width, height) : 1.0f;
    if (width == appliedWidth && height == appliedHeight && scale == appliedScale) return false;
    appliedWidth = width;
    appliedHeight = height;
    appliedScale = scale;

    RectTransform& rt = rectTransform();
    rt.SetSizeDelta({static_cast<float>(width) / scale, static_cast<float>(height) / scale});
    Transform& t = transform();
    Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3::One();
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    t.SetLocalScale(
        {safeDiv(scale, parentScale.x), safeDiv(scale, parentScale.y), safeDiv(scale, parentScale.z)});
    t.SetRotation(Quat::Identity());
    Vec2 pivot = rt.pivot();
    t.SetPosition({static_cast<float>(width) * pivot.x, static_cast<float>(height) * pivot.y, 0});
    return true;
}

bool Canvas::LoadFields(const nlohmann::json& fields, std::string& error) {
    FieldReader r(fields, error);
    r.Int("sortingOrder", order).Enabled(*this);
    return r.Finish();
}

} // namespace qs
