#pragma once
// Events of animation clips, and the interface of the components that receive them.

#include <string>
#include <string_view>

namespace qs {

struct AnimationEvent {
    // Clip seconds at which the event fires.
    float time = 0;
    std::string functionName;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
};

// Implemented by components that take the events of the animation player on their own object. The
// player offers each event to them in component order until one returns true.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual bool OnAnimationEvent(std::string_view name, const AnimationEvent& e) = 0;
};

} // namespace qs
