/*
 * Answers what the groups on an object and above it add up to. Each query walks the parents anew
 * through ForEachGroup and stores nothing, so changes to a group or the hierarchy count at once.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/content/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace qs {
namespace {

// Calls `visit` with each enabled group from `go` upwards, until one ignores its parents.
template <typename F>
void ForEachGroup(const GameObject& go, F&& visit) {
    for (const Transform* t = &go.transform(); t != nullptr; t = t->parent()) {
        RectTransform* rt = RectTransform::Of(t->gameObject());
        CanvasGroup* g = rt ? rt->canvasGroup() : nullptr;
        // A disabled group is skipped whole, its ignoreParentGroups included, so the walk goes on
        // above it.
        if (g == nullptr || !g->enabled()) continue;
        // A group that ignores its parents still counts itself, as it is visited before the walk
        // stops.
        if (!visit(*g) || g->ignoreParentGroups) return;
    }
}

} // namespace

float CanvasGroup::AlphaAt(const GameObject& go) {
    float a = 1;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        // Alphas multiply: 0.5 inside 0.5 gives 0.25.
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& go) {
    bool result = true;
    // The assignment is also the return value, so the first false ends the walk and stands as the
    // answer.
    ForEachGroup(go, [&](const CanvasGroup& g) { return result = g.interactable; });
    return result;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& go) {
    bool result = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { return result = g.blocksRaycasts; });
    return result;
}

void CanvasGroup::Awake() {
    RectTransform::Require(gameObject()).groupLink = this;
}

void CanvasGroup::OnDestroy() {
    if (RectTransform* rt = RectTransform::Of(gameObject()); rt != nullptr && rt->groupLink.Get() == this)
        rt->groupLink.Reset();
}

bool CanvasGroup::LoadFields(const nlohmann::json& fields, std::string& error) {
    FieldReader r(fields, error);
    r.Float("alpha", alpha, 0, 1)
        .Bool("interactable", interactable)
        .Bool("blocksRaycasts", blocksRaycasts)
        .Bool("ignoreParentGroups", ignoreParentGroups)
        .Enabled(*this);
    return r.Finish();
}

} // namespace qs
