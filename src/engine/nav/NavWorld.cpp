/*
 * Keeps the process-wide lists of agents and surfaces and drives the agents from the player loop.
 * The first registration of either kind hooks the world into that loop. Each step first advances
 * the agents, then pushes apart those that overlap on the same surface. The lists hold plain
 * pointers and own nothing, so whatever registers must remove itself before it dies.
 */
#include "engine/nav/NavWorld.h"

#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"

#include <algorithm>

namespace qs {
namespace {

constexpr size_t AGENTS_RESERVED = 128;
constexpr size_t SURFACES_RESERVED = 8;
constexpr size_t SCRATCH_RESERVED = 64;
// Share of an overlap that a walking agent also steps to its right, so two agents that meet head on
// pass each other instead of pushing against each other for ever.
constexpr float SIDESTEP = 0.5f;

// The number of separation passes in which an agent gives way; with None it is never pushed, and
// others must go round it.
int Passes(NavAvoidance a) {
    switch (a) {
    case NavAvoidance::None:
        return 0;
    case NavAvoidance::Low:
        return 1;
    case NavAvoidance::High:
        return 3;
    }
    return 0;
}

// The agent's share of a push, plus its sidestep when it walks.
Vec2 Push(const NavAgent& agent, Vec2 away, float amount) {
    Vec2 push = away * amount;
    Vec3 v = agent.velocity();
    float speed = Length(Vec2{v.x, v.z});
    // Dividing by speed leaves only the direction of travel: at amount 0.1 the sidestep is 0.05 at
    // any pace, and walking along +z it points to +x. The threshold keeps a standing agent from
    // dividing by nearly zero.
    if (speed > 1e-4f) push += Vec2{v.z, -v.x} * (amount * SIDESTEP / speed);
    return push;
}

template <typename T>
void Erase(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

} // namespace

NavWorld& NavWorld::Instance() {
    // Never deleted, so a component destroyed during static teardown can still unregister.
    static NavWorld* instance = new NavWorld();
    return *instance;
}

NavWorld::NavWorld() {
    agents.reserve(AGENTS_RESERVED);
    surfaces.reserve(SURFACES_RESERVED);
    scratch.reserve(SCRATCH_RESERVED);
}

void NavWorld::Attach() {
    if (attached) return;
    attached = true;
    PlayerLoop::AddStepper(this, ORDER);
}

void NavWorld::Step() {
    float dt = Time::deltaTime;
    // Indexed with the size read anew, so the walk survives the list growing during a step.
    for (size_t i = 0; i < agents.size(); ++i)
        agents[i]->Step(dt);
    Separate();
}

void NavWorld::Separate() {
    int passes = 0;
    for (NavAgent* a : agents)
        if (a->onGround) passes = std::max(passes, Passes(a->avoidance));
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < agents.size(); ++i) {
            NavAgent& a = *agents[i];
            if (!a.onGround) continue;
            for (size_t j = i + 1; j < agents.size(); ++j) {
                NavAgent& b = *agents[j];
                if (!b.onGround || !(a.surface == b.surface)) continue;
                // High against Low with an overlap of 0.2: in pass 0 each takes 0.1, while in
                // passes 1 and 2 only the High one moves and takes all that remains.
                bool moveA = Passes(a.avoidance) > pass, moveB = Passes(b.avoidance) > pass;
                if (!moveA && !moveB) continue;
                Vec2 d{b.lastPosition.x - a.lastPosition.x, b.lastPosition.z - a.lastPosition.z};
                float dist = Length(d);
                float reach = a.radius + b.radius;
                if (dist >= reach) continue;
                // Two agents on one spot part along x, the earlier one to -x, so the outcome repeats.
                Vec2 n = dist > 1e-5f ? d / dist : Vec2{1, 0};
                float overlap = reach - dist;
                float shareA = moveA ? (moveB ? 0.5f : 1.0f) : 0.0f;
                float shareB = moveB ? (moveA ? 0.5f : 1.0f) : 0.0f;
                if (shareA > 0) a.Nudge(Push(a, n * -1.0f, overlap * shareA));
                if (shareB > 0) b.Nudge(Push(b, n, overlap * shareB));
            }
        }
    }
}

void NavWorld::AddAgent(NavAgent* agent) {
    Attach();
    if (std::find(agents.begin(), agents.end(), agent) == agents.end()) agents.push_back(agent);
}

void NavWorld::RemoveAgent(NavAgent* agent) {
    Erase(agents, agent);
}

void NavWorld::AddSurface(NavSurface* surface) {
    Attach();
    if (std::find(surfaces.begin(), surfaces.end(), surface) == surfaces.end()) surfaces.push_back(surface);
}

void NavWorld::RemoveSurface(NavSurface* surface) {
    Erase(surfaces, surface);
}

} // namespace qs
