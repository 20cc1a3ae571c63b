#include "effects/RotateProxy.h"

#include "engine/content/FieldReader.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

bool RotateProxy::LoadFields(const nlohmann::json& fields, std::string& error) {
    qs::FieldReader r(fields, error);
    r.Vec3("speed", speed);
    return r.Finish();
}

void RotateProxy::Update() {
    const qs::Transform& t = transform();
    // About its own axes: the turn is applied after (inside) its present rotation.
    transform().SetLocalRotation(t.localRotation() * qs::FromEuler(speed * qs::Time::deltaTime));
}
