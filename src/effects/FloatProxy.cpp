/*
 * Records the starting local height once, then offsets it by a sine each frame.
 */
#include "effects/FloatProxy.h"

#include "engine/content/FieldReader.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

#include <cmath>

bool FloatProxy::LoadFields(const nlohmann::json& fields, std::string& error) {
    qs::FieldReader r(fields, error);
    r.Float("FloatMul", FloatMul).Float("FloatSpeed", FloatSpeed);
    return r.Finish();
}

void FloatProxy::Start() {
    start_y = transform().localPosition().y;
}

void FloatProxy::Update() {
    timer += qs::Time::deltaTime * FloatSpeed;
    // x and z are read afresh, so other code may move the object sideways.
    qs::Vec3 p = transform().localPosition();
    transform().SetLocalPosition({p.x, start_y + std::sin(timer) * FloatMul, p.z});
}
