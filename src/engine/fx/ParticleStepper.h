#pragma once
// Advances every active particle effect once per frame, after the animation and before the UI layout.
// Effects join while they are active and enabled and leave when they stop being so, so the list it
// walks holds only effects that should move.

#include "engine/loop/PlayerLoop.h"

#include <cstddef>
#include <vector>

namespace qs {

class ParticleEffect;

class ParticleStepper final : public FrameStepper {
public:
    static constexpr int ORDER = 300;

    // Never destroyed, so effects freed at exit can still leave it.
    static ParticleStepper& Instance();

    // Advances the effects by the frame's game time (Time::deltaTime), in the order they joined.
    void Step() override;

    // Joins the player loop (once; joining an effect does it too).
    void Attach();
    void Add(ParticleEffect* effect);
    void Remove(ParticleEffect* effect);
    size_t EffectCount() const { return effects.size(); }

private:
    ParticleStepper();

    std::vector<ParticleEffect*> effects;
    bool attached = false;
};

} // namespace qs
