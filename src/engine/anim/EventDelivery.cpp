#include "engine/anim/EventDelivery.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace qs {
namespace {

size_t FirstAt(const Clip& clip, float time) {
    const auto& events = clip.Events();
    return static_cast<size_t>(std::lower_bound(events.begin(), events.end(), time,
                                                [](const AnimationEvent& e, float t) { return e.time < t; }) -
                               events.begin());
}

} // namespace

void DeliverAnimationEvent(const Component& player, const Clip& clip, size_t& index) {
    GameObject& go = player.gameObject();
    const float time = clip.Events()[index].time;
    // Events are only ever inserted after those at their own time, so the rank among equal times holds.
    const size_t rank = index - FirstAt(clip, time);
    const auto& components = go.Components();
    for (size_t i = 0; i < components.size();) {
        Component* c = components[i].get();
        auto* receiver = c->IsDestroyed() ? nullptr : dynamic_cast<AnimationEventReceiver*>(c);
        if (receiver != nullptr) {
            uint32_t revision = clip.EventRevision();
            const AnimationEvent& e = clip.Events()[index];
            bool handled = receiver->OnAnimationEvent(e.functionName, e);
            if (clip.EventRevision() != revision) index = FirstAt(clip, time) + rank;
            if (handled || player.IsDestroyed() || !player.isActiveAndEnabled()) return;
        }
        // A receiver that removed itself has moved the next component into its place.
        if (i < components.size() && components[i].get() == c) ++i;
    }
    log::Warn("{}: animation event '{}' of clip '{}' has no receiver", go.name(),
              clip.Events()[index].functionName, clip.name);
}

} // namespace qs
