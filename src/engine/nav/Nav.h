#pragma once
// Navigation: agents that walk on walkable ground. A ground (NavGround) is a grid of walkable and
// blocked cells baked from content; a NavSurface component puts one into the scene; a NavAgent
// component walks its object along the shortest path to a destination (NavPathfinder: A* on the
// cells, then string pulling), with speed, acceleration, turning, radius and avoidance. NavWorld moves
// the agents once per frame. The ground format and the rules of movement are in docs/nav.md.

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGround.h"
#include "engine/nav/NavPathfinder.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavWorld.h"

namespace qs {

// Lets content name the navigation components, and joins the frame.
void RegisterNavComponents();

} // namespace qs
