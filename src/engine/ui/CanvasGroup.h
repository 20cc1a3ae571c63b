#pragma once
// Settings for a whole subtree of the UI: an alpha that multiplies every graphic below, whether the
// controls below can be used (`interactable`), and whether the graphics below take pointer hits at all
// (`blocksRaycasts`; false lets hits fall through to whatever lies underneath). Groups nest: values
// combine down the tree until a group that ignores its parents.

#include "engine/scene/Component.h"

namespace qs {

class CanvasGroup final : public Component {
    QS_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined values of the enabled groups on `go` and above it.
    static float AlphaAt(const GameObject& go);
    static bool InteractableAt(const GameObject& go);
    static bool BlocksRaycastsAt(const GameObject& go);

    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }
};

} // namespace qs
