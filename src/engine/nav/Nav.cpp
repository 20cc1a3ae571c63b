/*
 * Registers NavAgent and NavSurface by type, then attaches the one NavWorld instance.
 */
#include "engine/nav/Nav.h"

#include "engine/content/ComponentRegistry.h"

namespace qs {

void RegisterNavComponents() {
    ComponentRegistry::Register<NavAgent>();
    ComponentRegistry::Register<NavSurface>();
    NavWorld::Instance().Attach();
}

} // namespace qs
