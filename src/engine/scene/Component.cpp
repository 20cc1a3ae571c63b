#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneCalls.h"

namespace qs {

Transform& Component::transform() const {
    return owner->transform();
}

bool Component::isActiveAndEnabled() const {
    return isEnabled && owner != nullptr && owner->activeInHierarchy() && !IsDestroyed();
}

void Component::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    if (!awoken || IsDestroyed()) return;
    bool now = isActiveAndEnabled();
    if (now && !reportedEnabled) {
        reportedEnabled = true;
        scene_calls::Call(*this, "OnEnable", [this] { OnEnable(); });
    } else if (!now && reportedEnabled) {
        reportedEnabled = false;
        scene_calls::Call(*this, "OnDisable", [this] { OnDisable(); });
    }
}

bool Component::LoadFields(const nlohmann::json&, std::string&) {
    return true;
}

} // namespace qs
