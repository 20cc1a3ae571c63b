#pragma once
// Hands a clip event to the receivers on the animation player's own object.

#include "engine/anim/Clip.h"
#include "engine/scene/Component.h"

#include <cstddef>

namespace qs {

// Offers event `index` of `clip` to each AnimationEventReceiver on the player's object, in component order,
// until one handles it; logs a warning when none does. Stops early when a receiver destroys or disables
// the player. A receiver may add events to the clip: `index` follows the event to its new place.
void DeliverAnimationEvent(const Component& player, const Clip& clip, size_t& index);

} // namespace qs
