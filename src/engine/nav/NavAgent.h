#pragma once
// An object that walks on the walkable ground: given a destination it plans a path at once, then
// follows it each frame at its speed, speeding up and braking within its acceleration and turning
// about y to face where it goes within its angular speed. With avoidance on, it keeps apart from other
// agents by their radii. An agent off every ground, or sent where it cannot reach, stands still and
// says so in one warning line.

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <span>
#include <vector>

namespace qs {

class NavSurface;

enum class NavAvoidance { None, Low, High };

template <>
struct EnumInfo<NavAvoidance> {
    static constexpr std::string_view typeName = "NavAvoidance";
    static constexpr std::pair<NavAvoidance, std::string_view> entries[] = {
        {NavAvoidance::None, "none"}, {NavAvoidance::Low, "low"}, {NavAvoidance::High, "high"}};
};

class NavAgent final : public Component {
    QS_COMPONENT(NavAgent)

public:
    // How far above or below a ground's surface an agent may stand and still be placed on it.
    static constexpr float MAX_HEIGHT_GAP = 2.0f;

    NavAgent();
    ~NavAgent() override;

    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

    float speed = 3.5f;          // units per second
    float acceleration = 8.0f;   // units per second per second
    float angularSpeed = 120.0f; // degrees per second
    float radius = 0.5f;
    NavAvoidance avoidance = NavAvoidance::High;

    // Plans a path to `target` (its height does not matter) and starts along it. False, with one
    // warning, when the target is off the ground or out of reach; the agent then stops. An agent that
    // is disabled or off the ground keeps the destination and plans once it is placed.
    bool SetDestination(Vec3 target);
    // Stops (braking within the acceleration) or resumes along the same path.
    void Stop(bool stop);
    bool isStopped() const { return stopped; }
    // Places the agent at `position` at once, on the ground below or above it; a destination it had is
    // planned again from there. False, with one warning, when `position` is off every ground.
    bool Warp(Vec3 position);
    // Forgets the path and the destination; the agent stops where it is.
    void ResetPath();

    // Enabled, and standing on an active ground.
    bool isOnNavMesh() const;
    // Whether a path to `target` exists from where the agent stands, told without a search and without
    // a warning (the ground knows which of its cells reach each other).
    bool CanReach(Vec3 target) const;
    // Walking to a destination (or stopped on the way); false once it has arrived.
    bool hasPath() const { return pathActive; }
    // Along the path, from where the agent stands to the destination; 0 without a path.
    float remainingDistance() const;
    Vec3 destination() const { return target; }
    Vec3 velocity() const { return currentVelocity; }
    // The turns of the path still ahead, the last being the destination on the ground.
    std::span<const Vec3> pathCorners() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    friend class NavWorld;

    struct Placement {
        NavSurface* surface = nullptr;
        Vec3 position{};
    };

    void Step(float dt);
    bool Locate(Vec3 p, Placement& out) const;
    void Settle(const Placement& placement);
    // Places the agent where its object stands; one warning when that is off the ground.
    bool TryPlace();
    bool SurfaceLive() const;
    bool Plan();
    bool FailPlan(const std::string& why);
    void Walk(float dt);
    void Face(Vec3 direction, float dt);
    // Moves by `delta` in the ground plane, or by as much of it as keeps the agent on walkable cells.
    void Nudge(Vec2 delta);
    std::string Describe(Vec3 p) const;

    Ref<NavSurface> surface;
    bool onGround = false;
    bool warnedOffGround = false;
    // Where the agent last put its object; anything else means other code moved it.
    Vec3 lastPosition{};

    std::vector<Vec3> corners;
    size_t nextCorner = 0;
    bool pathActive = false;
    bool hasDestination = false;
    Vec3 target{};
    bool stopped = false;
    float currentSpeed = 0;
    Vec3 currentVelocity{};
    // The last destination that could not be planned, so asking for it again does not warn again.
    bool lastFailed = false;
    Vec3 lastFailedTarget{};
};

} // namespace qs
