#pragma once
// The running side of navigation: the grounds in the scene (NavSurface) and the agents on them
// (NavAgent). Once per frame, after the routines and before the animation (player loop order 250), it
// moves every active agent by the frame's game time, then pushes apart the agents that overlap and
// take avoidance. Agents and surfaces join while they are active and enabled and leave when they stop
// being so, so the lists it walks hold only what should move.

#include "engine/core/Math.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/nav/NavPathfinder.h"

#include <vector>

namespace qs {

class NavAgent;
class NavSurface;

class NavWorld final : public FrameStepper {
public:
    static constexpr int ORDER = 250;

    // Never destroyed, so agents freed at exit can still leave it.
    static NavWorld& Instance();

    // Joins the player loop (once; an agent that joins does it too).
    void Attach();
    void Step() override;

    void AddAgent(NavAgent* agent);
    void RemoveAgent(NavAgent* agent);
    void AddSurface(NavSurface* surface);
    void RemoveSurface(NavSurface* surface);
    const std::vector<NavAgent*>& Agents() const { return agents; }
    const std::vector<NavSurface*>& Surfaces() const { return surfaces; }

    // Shared by every agent's planning: the program runs on one thread and plans one path at a time.
    NavPathfinder& Pathfinder() { return pathfinder; }
    std::vector<Vec2>& PathScratch() { return scratch; }

private:
    NavWorld();
    // Pushes overlapping agents apart by their radii; agents without avoidance are not moved.
    void Separate();

    std::vector<NavAgent*> agents;
    std::vector<NavSurface*> surfaces;
    NavPathfinder pathfinder;
    std::vector<Vec2> scratch;
    bool attached = false;
};

} // namespace qs
