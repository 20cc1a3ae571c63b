/*
 * Moves an object over a baked ground in three stages: placing, planning and walking. Step makes
 * sure the agent stands on a live surface where its object is, plans when a destination has no
 * active path, and lets Walk follow the corners. lastPosition is the agent's own record that
 * planning and walking start from, so code here that moves the transform must update both. Plan
 * uses the surface without checking it, so its callers settle the agent or test SurfaceLive first.
 */
#include "engine/nav/NavAgent.h"

#include "engine/content/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/nav/NavGround.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace qs {
namespace {

// Paths of the quay rarely turn more often than this; longer ones grow the buffer once, when planned.
constexpr size_t CORNERS_RESERVED = 32;
// An agent that could not speed up would never move.
constexpr float MIN_ACCELERATION = 0.001f;
// Closer than this to the destination counts as there.
constexpr float ARRIVED = 1e-4f;

float MoveTowards(float from, float to, float maxStep) {
    if (from < to) return std::min(from + maxStep, to);
    return std::max(from - maxStep, to);
}

float GroundDistance(Vec3 a, Vec3 b) {
    return Length(Vec2{b.x - a.x, b.z - a.z});
}

} // namespace

NavAgent::NavAgent() {
    corners.reserve(CORNERS_RESERVED);
}

NavAgent::~NavAgent() {
    NavWorld::Instance().RemoveAgent(this);
}

bool NavAgent::LoadFields(const nlohmann::json& fields, std::string& error) {
    FieldReader r(fields, error);
    r.Float("speed", speed, 0)
        .Float("acceleration", acceleration, MIN_ACCELERATION)
        .Float("angularSpeed", angularSpeed, 0)
        .Float("radius", radius, 0)
        .Enum("avoidance", avoidance)
        .Enabled(*this);
    return r.Finish();
}

void NavAgent::OnEnable() {
    NavWorld::Instance().AddAgent(this);
}

// The path and destination are kept, so an agent enabled again goes on from a standstill.
void NavAgent::OnDisable() {
    NavWorld::Instance().RemoveAgent(this);
    currentSpeed = 0;
    currentVelocity = {};
}

bool NavAgent::SetDestination(Vec3 destination) {
    target = destination;
    hasDestination = true;
    // Cleared before the early returns, so that Step plans for the new target later instead of
    // following the old path.
    pathActive = false;
    if (!isActiveAndEnabled()) return false;
    if (!SurfaceLive() && !TryPlace()) return false;
    return Plan();
}

void NavAgent::Stop(bool stop) {
    stopped = stop;
}

// The agent lands on the snapped point, which can differ from `position`. The result stays true
// even if planning again fails, because the placing itself worked.
bool NavAgent::Warp(Vec3 position) {
    Placement placement;
    if (!Locate(position, placement)) {
        log::Warn("NavAgent on \"{}\" cannot warp to {}: it is off the walkable ground", gameObject().name(),
                  Describe(position));
        return false;
    }
    Settle(placement);
    currentSpeed = 0;
    currentVelocity = {};
    pathActive = false;
    if (hasDestination && isActiveAndEnabled()) Plan();
    return true;
}

// Leaves target and the record of the last failure alone; FailPlan needs them to recognise a
// repeat.
void NavAgent::ResetPath() {
    pathActive = false;
    hasDestination = false;
    currentSpeed = 0;
    currentVelocity = {};
}

bool NavAgent::isOnNavMesh() const {
    if (!isActiveAndEnabled()) return false;
    if (SurfaceLive()) return true;
    Placement placement;
    return Locate(transform().position(), placement);
}

bool NavAgent::CanReach(Vec3 destination) const {
    if (!isActiveAndEnabled()) return false;
    Placement placement;
    const NavSurface* s = surface.Get();
    // An agent not yet placed is judged from the surface it would be placed on, without moving it.
    if (!SurfaceLive()) {
        if (!Locate(transform().position(), placement)) return false;
        s = placement.surface;
    }
    const NavGround& g = *s->ground();
    Vec2 a, b;
    int ca, cb;
    return g.Snap(s->ToGround(transform().position()), a, ca) && g.Snap(s->ToGround(destination), b, cb) &&
           g.Region(ca) == g.Region(cb);
}

// Example in x and z: standing at (0, 0) with corners (3, 0) and (3, 4) ahead gives 3 + 4 = 7.
float NavAgent::remainingDistance() const {
    if (!pathActive || nextCorner >= corners.size()) return 0;
    float d = GroundDistance(lastPosition, corners[nextCorner]);
    for (size_t k = nextCorner + 1; k < corners.size(); ++k)
        d += GroundDistance(corners[k - 1], corners[k]);
    return d;
}

// The span views the agent's own buffer, which the next plan rewrites, so it must not be kept.
std::span<const Vec3> NavAgent::pathCorners() const {
    if (!pathActive) return {};
    return {corners.data() + nextCorner, corners.size() - nextCorner};
}

bool NavAgent::SurfaceLive() const {
    NavSurface* s = surface.Get();
    return onGround && s != nullptr && s->isActiveAndEnabled() && s->ground() != nullptr;
}

// The first surface that fits wins, in NavWorld's order, even if a later one is nearer in height.
bool NavAgent::Locate(Vec3 p, Placement& out) const {
    for (NavSurface* s : NavWorld::Instance().Surfaces()) {
        const NavGround* g = s->ground();
        if (g == nullptr) continue;
        if (std::fabs(p.y - (s->offset().y + g->height())) > MAX_HEIGHT_GAP) continue;
        Vec2 snapped;
        int cell;
        if (!g->Snap(s->ToGround(p), snapped, cell)) continue;
        out = {s, s->ToWorld(snapped)};
        return true;
    }
    return false;
}

// Writing lastPosition and the transform together keeps Step from taking this move for one made by
// other code. Clearing the warning flag lets the agent warn again if it leaves the ground later.
void NavAgent::Settle(const Placement& placement) {
    surface = placement.surface;
    onGround = true;
    warnedOffGround = false;
    lastPosition = placement.position;
    transform().SetPosition(placement.position);
}

// On failure the destination survives, so Step tries again in later frames and the agent sets off
// once there is ground.
bool NavAgent::TryPlace() {
    Placement placement;
    Vec3 p = transform().position();
    if (Locate(p, placement)) {
        Settle(placement);
        return true;
    }
    onGround = false;
    surface.Reset();
    pathActive = false;
    currentSpeed = 0;
    currentVelocity = {};
    if (!warnedOffGround) {
        warnedOffGround = true;
        log::Warn("NavAgent on \"{}\" is off the walkable ground at {} and stays where it is",
                  gameObject().name(), Describe(p));
    }
    return false;
}

bool NavAgent::Plan() {
    NavSurface* s = surface.Get();
    const NavGround& g = *s->ground();
    Vec2 start, goal;
    int startCell, goalCell;
    // Standing off its cells means the agent was put there; it is placed again and plans next frame.
    if (!g.Snap(s->ToGround(lastPosition), start, startCell)) {
        TryPlace();
        return false;
    }
    if (!g.Snap(s->ToGround(target), goal, goalCell)) return FailPlan("is off the walkable ground");

    std::vector<Vec2>& scratch = NavWorld::Instance().PathScratch();
    NavPathfinder& finder = NavWorld::Instance().Pathfinder();
    switch (finder.FindPath(g, start, startCell, goal, goalCell, scratch)) {
    case NavPathResult::Unreachable:
        return FailPlan("cannot be reached from " + Describe(lastPosition));
    case NavPathResult::GaveUp:
        return FailPlan(fmt::format("was not reached within {} search steps", g.maxSearch()));
    case NavPathResult::Found:
        break;
    }
    corners.clear();
    // The scratch buffer belongs to NavWorld and is used by other agents' plans too, so the
    // corners are copied out.
    for (Vec2 c : scratch)
        corners.push_back(s->ToWorld(c));
    nextCorner = 0;
    pathActive = true;
    lastFailed = false;
    return true;
}

// ResetPath also drops the destination, which keeps Step from repeating a hopeless search every
// frame.
bool NavAgent::FailPlan(const std::string& why) {
    bool repeat = lastFailed && NearlyEqual(lastFailedTarget, target);
    lastFailed = true;
    lastFailedTarget = target;
    ResetPath();
    if (!repeat)
        log::Warn("NavAgent on \"{}\": destination {} {}; the agent stops", gameObject().name(),
                  Describe(target), why);
    return false;
}

void NavAgent::Step(float dt) {
    if (!SurfaceLive()) {
        if (!TryPlace()) return;
        pathActive = false;
    } else if (!NearlyEqual(transform().position(), lastPosition)) {
        // Other code moved the object: stand where it was put and plan from there.
        if (!TryPlace()) return;
        pathActive = false;
    }
    if (hasDestination && !pathActive && !Plan()) return;
    Walk(dt);
}

void NavAgent::Walk(float dt) {
    currentVelocity = {};
    if (!pathActive) {
        currentSpeed = 0;
        return;
    }
    float remaining = remainingDistance();
    if (remaining <= ARRIVED) {
        lastPosition = corners.back();
        transform().SetPosition(lastPosition);
        ResetPath();
        return;
    }
    // Stopping only lowers the wanted speed; the path stays active for resuming.
    float want = stopped ? 0.0f : speed;
    // Brakes so as to stop on the destination rather than overshoot it: the speed from which slowing by
    // `acceleration` each frame covers just the distance left (v^2 / 2a + v dt / 2 = d), written so that
    // it stays exact for the immediate acceleration of 10^9.
    double half = 0.5 * dt;
    // Example: 0.5 units left, acceleration 8 and dt 0.02 give 1 / (0.01 + 0.3537) = 2.75, which
    // caps a speed of 3.5. Dividing by the sum avoids subtracting two nearly equal numbers when
    // the acceleration is huge. The divisor stays above zero even for a dt of 0, since remaining
    // is above ARRIVED.
    double brake = 2.0 * remaining / (half + std::sqrt(half * half + 2.0 * remaining / acceleration));
    want = std::min(want, static_cast<float>(brake));
    currentSpeed = MoveTowards(currentSpeed, want, acceleration * dt);
    float step = currentSpeed * dt;
    if (step <= 0) return;

    Vec3 p = lastPosition;
    Vec3 direction{};
    // One step may pass several corners: with a step of 1.0 and legs of 0.4 and 0.5, the agent
    // rounds both and goes 0.1 into the third.
    while (step > 0 && nextCorner < corners.size()) {
        Vec3 c = corners[nextCorner];
        Vec3 d{c.x - p.x, 0, c.z - p.z};
        float len = Length(d);
        // A corner on the agent's own spot has no direction, so the previous one is kept.
        if (len > 1e-6f) direction = d / len;
        if (len <= step) {
            p = c;
            step -= len;
            ++nextCorner;
        } else {
            p += direction * step;
            step = 0;
        }
    }
    lastPosition = p;
    transform().SetPosition(p);
    Face(direction, dt);
    // Taken before ResetPath, which zeroes currentSpeed. The direction is that of the last leg
    // walked, so a frame that rounds a corner reports the new heading.
    Vec3 moved = direction * currentSpeed;
    if (nextCorner >= corners.size()) ResetPath();
    // The frame's own motion, also in the frame that arrives; the next frame reads still.
    currentVelocity = moved;
}

void NavAgent::Face(Vec3 direction, float dt) {
    if (Length(direction) < 1e-6f) return;
    Vec3 f = transform().forward();
    float current = std::atan2(f.x, f.z) * RAD2DEG;
    float wanted = std::atan2(direction.x, direction.z) * RAD2DEG;
    // Takes the shorter way round: from 170 to -170 degrees the difference of -340 becomes 20.
    float delta = std::remainder(wanted - current, 360.0f);
    float maxTurn = angularSpeed * dt;
    float turned = current + Clamp(delta, -maxTurn, maxTurn);
    transform().SetRotation(AngleAxis(turned, Vec3::Up()));
}

// Trying x alone and then z alone lets an agent pushed against a wall slide along it; if all three
// fail it stays put. The path is kept, and Walk heads for the next corner from the new spot.
void NavAgent::Nudge(Vec2 delta) {
    NavSurface* s = surface.Get();
    if (s == nullptr || s->ground() == nullptr) return;
    const NavGround& g = *s->ground();
    Vec2 p = s->ToGround(lastPosition);
    const Vec2 tries[3] = {p + delta, {p.x + delta.x, p.y}, {p.x, p.y + delta.y}};
    for (Vec2 q : tries) {
        if (!g.IsWalkable(q)) continue;
        lastPosition = s->ToWorld(q);
        transform().SetPosition(lastPosition);
        return;
    }
}

std::string NavAgent::Describe(Vec3 p) const {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

} // namespace qs
