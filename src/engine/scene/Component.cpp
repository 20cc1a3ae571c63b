/*
 * Turns changes of the enabled flag into OnEnable and OnDisable calls, keeps the scene's frame
 * list in step with them, and supplies the default field loaders.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneCalls.h"

namespace qs {

Transform& Component::transform() const {
    return owner->transform();
}

void Component::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    // Before Awake only the flag changes; GameObject reports OnEnable when it wakes the component.
    if (!awoken || IsDestroyed()) return;
    bool now = isActiveAndEnabled();
    if (now && !reportedEnabled) {
        // Recorded before the call, so that a SetEnabled(false) made inside OnEnable is answered
        // with OnDisable.
        SetReported(true);
        scene_calls::Call(*this, "OnEnable", [this] { OnEnable(); });
    } else if (!now && reportedEnabled) {
        SetReported(false);
        scene_calls::Call(*this, "OnDisable", [this] { OnDisable(); });
    }
}

void Component::SetReported(bool value) {
    reportedEnabled = value;
    if (value)
        Scene::Current().Enlist(this);
    else
        Scene::Current().Delist(this);
}

bool Component::LoadFields(const nlohmann::json&, std::string&) {
    return true;
}

bool Component::ReadFieldsText(JsonCursor&) {
    return false;
}

std::unique_ptr<Component> Component::CopyFields() const {
    return nullptr;
}

} // namespace qs
