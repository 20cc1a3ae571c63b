/*
 * Writes a uniform local scale from a sine clock every frame.
 */
#include "effects/ScaleProxy.h"

#include "engine/content/FieldReader.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

#include <cmath>

bool ScaleProxy::LoadFields(const nlohmann::json& fields, std::string& error) {
    qs::FieldReader r(fields, error);
    r.Float("MinScale", MinScale).Float("MaxScale", MaxScale).Float("Speed", Speed);
    return r.Finish();
}

void ScaleProxy::Update() {
    timer += qs::Time::deltaTime * Speed;
    // The sine's -1..1 becomes 0..1: with 0.9 and 1.1, a sine of 0 gives 1.0.
    const float s = MinScale + (MaxScale - MinScale) * (std::sin(timer) + 1) / 2;
    transform().SetLocalScale({s, s, s});
}
