/*
 * Registers a ground with the shared NavWorld while enabled, and converts ground points to world
 * positions through an origin captured on enabling.
 */
#include "engine/nav/NavSurface.h"

#include "engine/content/FieldReader.h"
#include "engine/nav/NavGround.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/GameObject.h"

namespace qs {

// Removal ignores a surface that is not listed, so repeating it after OnDisable is harmless.
NavSurface::~NavSurface() {
    NavWorld::Instance().RemoveSurface(this);
}

bool NavSurface::LoadFields(const nlohmann::json& fields, std::string& error) {
    FieldReader r(fields, error);
    r.String("ground", path).Enabled(*this);
    return r.Finish();
}

void NavSurface::SetGround(std::shared_ptr<const NavGround> ground) {
    data = std::move(ground);
}

Vec3 NavSurface::ToWorld(Vec2 p) const {
    float y = data ? data->height() : 0.0f;
    return {p.x + origin.x, y + origin.y, p.y + origin.z};
}

void NavSurface::Awake() {
    // A ground given through SetGround before waking wins over the path.
    if (data || path.empty()) return;
    data = LoadNavGround(path).value;
}

void NavSurface::OnEnable() {
    // Read only here, so moving the object later does not shift the ground until it is enabled
    // again.
    origin = transform().position();
    NavWorld::Instance().AddSurface(this);
}

void NavSurface::OnDisable() {
    NavWorld::Instance().RemoveSurface(this);
}

} // namespace qs
