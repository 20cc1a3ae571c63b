#include "engine/fx/ParticleStepper.h"

#include "engine/core/Time.h"
#include "engine/fx/ParticleEffect.h"

#include <algorithm>

namespace qs {

ParticleStepper& ParticleStepper::Instance() {
    static ParticleStepper* instance = new ParticleStepper();
    return *instance;
}

ParticleStepper::ParticleStepper() {
    effects.reserve(128);
}

void ParticleStepper::Step() {
    float dt = Time::deltaTime;
    for (size_t i = 0; i < effects.size(); ++i)
        effects[i]->Simulate(dt);
}

void ParticleStepper::Attach() {
    if (attached) return;
    attached = true;
    PlayerLoop::AddStepper(this, ORDER);
}

void ParticleStepper::Add(ParticleEffect* effect) {
    Attach();
    if (std::find(effects.begin(), effects.end(), effect) == effects.end()) effects.push_back(effect);
}

void ParticleStepper::Remove(ParticleEffect* effect) {
    // Erasing in place keeps the order the others joined in, which fixes the order of random draws.
    auto it = std::find(effects.begin(), effects.end(), effect);
    if (it != effects.end()) effects.erase(it);
}

} // namespace qs
