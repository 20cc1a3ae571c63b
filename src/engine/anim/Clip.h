#pragma once
// An animation clip: curves of the nodes of an animated object over a length of time, and events at clip
// times. A loaded clip is one shared asset for every player that uses it, so events added at run time
// (AddEvent) reach all of them.

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Curve.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

class Clip {
public:
    std::string name;
    // Seconds; zero for a clip that holds one pose.
    float length = 0;
    bool loop = false;
    std::vector<Curve> curves;

    // Keeps the events sorted by time; an event goes after those already at its time, so equal times
    // fire in the order they were added. A time outside the clip is moved to its nearer end.
    void AddEvent(float time, std::string functionName);
    void AddEvent(AnimationEvent event);
    size_t EventCount() const { return events.size(); }
    const std::vector<AnimationEvent>& Events() const { return events; }
    bool HasEvent(std::string_view functionName) const;
    // Changes with every added event: a player firing events can tell the list moved under it.
    uint32_t EventRevision() const { return revision; }

private:
    std::vector<AnimationEvent> events;
    uint32_t revision = 0;
};

// Reads a clip from JSON (the format is in docs/anim.md). On failure `out` is left as it was and `error`
// names the field at fault.
bool ParseClip(const nlohmann::json& json, Clip& out, std::string& error);

} // namespace qs
