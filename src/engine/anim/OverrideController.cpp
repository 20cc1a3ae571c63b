/*
 * Lays replacement clips over a shared, read-only controller. stateClips runs parallel to the
 * base's states, one entry per state index, and holds what each state plays now. clipsInUse is
 * derived from it, so a change to stateClips must be followed by RefreshClipsInUse. The base may
 * not be null, as the constructor reads its states at once.
 */
#include "engine/anim/OverrideController.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace qs {

OverrideController::OverrideController(std::shared_ptr<const Controller> base)
    : baseController(std::move(base)) {
    for (const State& s : baseController->states)
        stateClips.push_back(s.clip);
    RefreshClipsInUse();
}

bool OverrideController::SetClip(std::string_view originalName, std::shared_ptr<Clip> clip) {
    bool used = false;
    for (size_t i = 0; i < baseController->states.size(); ++i) {
        const State& s = baseController->states[i];
        if (s.clipName != originalName) continue;
        // The loop goes on after a match, because several states may play the same clip. The base
        // still holds the original, so a null clip can restore it.
        stateClips[i] = clip ? clip : s.clip;
        used = true;
    }
    if (!used) {
        log::Warn("animation controller '{}' plays no clip '{}' to override", baseController->name,
                  originalName);
        return false;
    }
    RefreshClipsInUse();
    return true;
}

std::shared_ptr<Clip> OverrideController::GetClip(std::string_view originalName) const {
    for (size_t i = 0; i < baseController->states.size(); ++i)
        if (baseController->states[i].clipName == originalName) return stateClips[i];
    return nullptr;
}

void OverrideController::RefreshClipsInUse() {
    clipsInUse.clear();
    // Clips are the same when their pointers are; a state without a clip adds nothing.
    for (const auto& clip : stateClips)
        if (clip && std::find(clipsInUse.begin(), clipsInUse.end(), clip) == clipsInUse.end())
            clipsInUse.push_back(clip);
}

} // namespace qs
