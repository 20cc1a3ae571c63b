#pragma once
// A perspective camera: it looks along its local +z, with a vertical field of view in degrees, over
// the whole screen (qs::Screen). The main camera is the one the port is seen through.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace qs {

class GameObject;

struct Ray {
    Vec3 origin;
    Vec3 direction; // unit length
};

class Camera : public Component {
    QS_COMPONENT(Camera)

public:
    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

    // The enabled, active camera marked main (the first one made, when several are).
    static Camera* main();

    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.45f, 0.72f, 0.9f, 1.0f};
    bool isMain = true;

    float Aspect() const;
    // Screen pixels (origin bottom left) of a world point; z is its depth in front of the camera
    // (negative behind it).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The world point at screen position (x, y) and depth z in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Ray ScreenPointToRay(Vec2 screen) const;

protected:
    bool WantsUpdate() const override { return false; }

private:
    static Camera* FindMain(GameObject& go);
};

} // namespace qs
