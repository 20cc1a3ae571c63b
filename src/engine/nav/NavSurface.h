#pragma once
// Puts a walkable ground into the scene: while its object is active and the component enabled, agents
// standing on the ground's cells walk on it. The ground's coordinates are taken relative to the
// object's world position when it becomes active; the object's rotation and scale do not apply.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace qs {

class NavGround;

class NavSurface final : public Component {
    QS_COMPONENT(NavSurface)

public:
    ~NavSurface() override;

    // Field "ground": the resource path of the ground data, loaded when the object first wakes.
    bool LoadFields(const nlohmann::json& fields, std::string& error) override;
    // A ground made in code, in place of the one named in content.
    void SetGround(std::shared_ptr<const NavGround> ground);

    const NavGround* ground() const { return data.get(); }
    const std::string& groundPath() const { return path; }
    // World position of the ground's own origin.
    Vec3 offset() const { return origin; }
    // A world position in the ground's own frame, as the ground's (x, z).
    Vec2 ToGround(Vec3 world) const { return {world.x - origin.x, world.z - origin.z}; }
    // A ground point as a world position on the walking surface.
    Vec3 ToWorld(Vec2 p) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    std::string path;
    std::shared_ptr<const NavGround> data;
    Vec3 origin{};
};

} // namespace qs
