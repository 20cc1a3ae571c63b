#pragma once
// A controller for one player built on a shared base controller: the same parameters, states and
// transitions, with some of the base's clips replaced by others ("crane_01_Get" plays "crane_05_Get").

#include "engine/anim/Controller.h"

#include <memory>
#include <string_view>
#include <vector>

namespace qs {

class OverrideController {
public:
    explicit OverrideController(std::shared_ptr<const Controller> base);

    const Controller& base() const { return *baseController; }
    const std::shared_ptr<const Controller>& basePtr() const { return baseController; }

    // Plays `clip` in every state whose clip the base names `originalName`; a null clip brings the original
    // back. A name the base never plays is refused with a warning.
    bool SetClip(std::string_view originalName, std::shared_ptr<Clip> clip);
    // The clip that plays for `originalName`: its replacement, or the original; null for an unknown name.
    std::shared_ptr<Clip> GetClip(std::string_view originalName) const;

    // The clip of a state after overriding (null when the state's clip could not be found).
    const std::shared_ptr<Clip>& StateClip(int state) const { return stateClips[static_cast<size_t>(state)]; }
    // Every clip in use after overriding, once each, in the order of the states that play them.
    const std::vector<std::shared_ptr<Clip>>& Clips() const { return clipsInUse; }

private:
    void RefreshClipsInUse();

    std::shared_ptr<const Controller> baseController;
    std::vector<std::shared_ptr<Clip>> stateClips;
    std::vector<std::shared_ptr<Clip>> clipsInUse;
};

} // namespace qs
