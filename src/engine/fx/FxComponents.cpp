/*
 * Registers ParticleEffect with the component registry, then attaches the shared ParticleStepper
 * instance.
 */
#include "engine/fx/FxComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/ParticleStepper.h"

namespace qs {

void RegisterFxComponents() {
    ComponentRegistry::Register<ParticleEffect>();
    ParticleStepper::Instance().Attach();
}

} // namespace qs
