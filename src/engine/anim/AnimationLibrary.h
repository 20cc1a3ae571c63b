#pragma once
// The default loader of animation content: clips from "AnimationClip/<name>.json" and controllers from
// "AnimationController/<name>.json", each loaded once and shared by every player that names it. The game
// may route players to its own asset manager instead (AnimationPlayer::ResolveClip, ResolveController).

#include "engine/anim/Clip.h"
#include "engine/anim/Controller.h"

#include <memory>
#include <string_view>

namespace qs {

class AnimationLibrary {
public:
    // The shared clip of that name; null (with an error logged) when it is missing or malformed.
    static std::shared_ptr<Clip> LoadClip(std::string_view name);
    // The shared controller of that name, its clips resolved through AnimationPlayer::ResolveClip.
    static std::shared_ptr<Controller> LoadController(std::string_view name);
    // Forgets what was loaded; players keep what they hold.
    static void Clear();
};

} // namespace qs
