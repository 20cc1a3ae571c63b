#pragma once
// Advances every animation player once per frame, as the player loop's frame stepper of order 200. The
// stepper enters the loop when the first player wakes.

#include "engine/loop/PlayerLoop.h"

#include <cstddef>
#include <vector>

namespace qs {

class AnimationPlayer;

class AnimationStepper final : public FrameStepper {
public:
    static constexpr int ORDER = 200;

    static AnimationStepper& Instance();

    void Add(AnimationPlayer* player);
    void Remove(AnimationPlayer* player);
    size_t PlayerCount() const;

    // Advances the active and enabled players by this frame's game time.
    void Step() override;
    // The same for `dt` game seconds, for tools and benchmarks that run without the loop.
    void StepAll(float dt);

private:
    AnimationStepper();

    // Players in the order they woke. Removal while stepping leaves a null, swept when the step ends.
    std::vector<AnimationPlayer*> players;
    bool stepping = false;
    bool anyRemoved = false;
    bool inLoop = false;
};

} // namespace qs
