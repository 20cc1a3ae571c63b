#include "engine/anim/EventDelivery.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <typeinfo>

namespace qs {
namespace {

// Where the receiver part of a component of one dynamic type lies within it, if it has one.
struct ReceiverPlace {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool receives = false;
};

// The cast from Component across to AnimationEventReceiver searches the type's whole hierarchy, and
// every event asks it of each component on the player's object. A type's layout is fixed, so the
// first cast of each type gives the place for all its objects. Types beyond the table are cast each time.
AnimationEventReceiver* ReceiverOf(Component& c) {
    static std::array<ReceiverPlace, 32> places;
    static size_t placeCount = 0;
    const std::type_info* type = &typeid(c);
    char* base = reinterpret_cast<char*>(&c);
    for (size_t i = 0; i < placeCount; ++i) {
        const ReceiverPlace& p = places[i];
        if (p.type == type)
            return p.receives ? reinterpret_cast<AnimationEventReceiver*>(base + p.offset) : nullptr;
    }
    auto* receiver = dynamic_cast<AnimationEventReceiver*>(&c);
    if (placeCount < places.size()) {
        const std::ptrdiff_t offset = receiver ? reinterpret_cast<char*>(receiver) - base : 0;
        places[placeCount++] = {type, offset, receiver != nullptr};
    }
    return receiver;
}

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
        AnimationEventReceiver* receiver = c->IsDestroyed() ? nullptr : ReceiverOf(*c);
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
