/*
 * Finds the main camera and converts between world space and screen pixels. Both conversions go
 * through camera space, where z is depth, and scale by the tangent of half the vertical field of
 * view, so they must change together. ScreenPointToRay builds on ScreenToWorldPoint.
 */
#include "engine/scene/Camera.h"

#include "engine/content/FieldReader.h"
#include "engine/core/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <cmath>

namespace qs {

bool Camera::LoadFields(const nlohmann::json& fields, std::string& error) {
    FieldReader r(fields, error);
    // The upper bound stays below 180 degrees, where the half angle would be 90 and its tangent
    // has no finite value.
    r.Float("fieldOfView", fieldOfView, 1, 179)
        .Float("nearClipPlane", nearClipPlane, 0.001f)
        .Float("farClipPlane", farClipPlane, 0.01f)
        .Color("backgroundColor", backgroundColor)
        .Bool("isMain", isMain);
    return r.Finish();
}

Camera* Camera::main() {
    // Asked many times a frame; the answer is kept until that camera is gone or no longer main.
    static Ref<Camera> cached;
    Camera* c = cached.Get();
    if (c != nullptr && c->isMain && c->enabled() && c->gameObject().activeInHierarchy()) return c;
    cached.Reset();
    for (const auto& root : Scene::Current().Roots()) {
        c = FindMain(*root);
        if (c != nullptr) {
            cached = c;
            return c;
        }
    }
    return nullptr;
}

Camera* Camera::FindMain(GameObject& go) {
    // Descendants of an inactive object are inactive too, so the whole branch is skipped.
    if (!go.activeInHierarchy()) return nullptr;
    if (auto* c = go.GetComponent<Camera>())
        if (c->isMain && c->enabled()) return c;
    Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (Camera* c = FindMain(t.GetChild(i)->gameObject())) return c;
    return nullptr;
}

float Camera::Aspect() const {
    return Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height) : 1.0f;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform& t = transform();
    Vec3 v = Inverse(t.rotation()) * (world - t.position());
    float tanHalf = std::tan(fieldOfView * DEG2RAD * 0.5f);
    float depth = v.z;
    // Only the divisor is kept away from zero; the z returned is still the true depth.
    float d = std::fabs(depth) < 1e-6f ? 1e-6f : depth;
    float nx = v.x / (d * tanHalf * Aspect());
    // With a 90 degree view tanHalf is 1, so y 5 at depth 10 gives 0.5, which is pixel 600 on a
    // screen 800 high.
    float ny = v.y / (d * tanHalf);
    return {(nx * 0.5f + 0.5f) * static_cast<float>(Screen::width),
            (ny * 0.5f + 0.5f) * static_cast<float>(Screen::height), depth};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    float tanHalf = std::tan(fieldOfView * DEG2RAD * 0.5f);
    // Undoes the mapping above: pixel 600 of 800 gives 0.5 again, and at depth 10 a local y of 5.
    float nx = screen.x / static_cast<float>(Screen::width) * 2 - 1;
    float ny = screen.y / static_cast<float>(Screen::height) * 2 - 1;
    Vec3 local{nx * tanHalf * Aspect() * screen.z, ny * tanHalf * screen.z, screen.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    // Any positive depth gives the same direction; depth 0 would give the camera's own position
    // and no direction.
    Vec3 far = ScreenToWorldPoint({screen.x, screen.y, 1.0f});
    Vec3 origin = transform().position();
    return {origin, Normalize(far - origin)};
}

} // namespace qs
