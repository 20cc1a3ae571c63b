/*
 * Enters AnimationPlayer in the component registry used by content.
 */
#include "engine/anim/Animation.h"

#include "engine/content/ComponentRegistry.h"

namespace qs {

void RegisterAnimationComponents() {
    ComponentRegistry::Register<AnimationPlayer>();
}

} // namespace qs
