#pragma once
// Animation: clips of keyframed node properties with events at clip times (Clip), controllers that pick
// the clip to play from parameters (Controller), per-player clip replacements (OverrideController), and
// the component that plays them on an object (AnimationPlayer), advanced each frame by AnimationStepper
// and fed from content by AnimationLibrary unless the game resolves names itself. The formats and the
// rules of playback are in docs/anim.md.

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/AnimationStepper.h"
#include "engine/anim/Clip.h"
#include "engine/anim/Controller.h"
#include "engine/anim/OverrideController.h"

namespace qs {

// Lets content name the animation components.
void RegisterAnimationComponents();

} // namespace qs
