#pragma once
// Particle effects: a component that emits short-lived particles from a shape on its object, moves
// them on the CPU and gives the renderer their world positions, sizes and colours to draw as
// camera-facing billboards. Settings come from content (ParticleSettings, docs/fx.md). Every active
// effect advances once per frame with the game's delta time, through the ParticleStepper (player loop
// order 300); an inactive or disabled effect stands still. Particles live in a store sized by the
// effect's maximum when it loads, and random draws come from qs::Random, so a seeded run repeats
// exactly and a frame allocates nothing.

#include "engine/fx/Particle.h"
#include "engine/fx/ParticleSettings.h"
#include "engine/scene/Component.h"

#include <span>
#include <vector>

namespace qs {

class ParticleEffect final : public Component {
    QS_COMPONENT(ParticleEffect)

public:
    ParticleEffect();
    ~ParticleEffect() override;

    bool LoadFields(const nlohmann::json& fields, std::string& error) override;
    // Takes new settings: the store is sized again, live particles go and the cycle starts over;
    // whether the effect plays does not change.
    void Configure(const ParticleSettings& newSettings);
    const ParticleSettings& settings() const { return config; }

    // Starts emitting from the beginning of the cycle; nothing when it already plays.
    void Play();
    // Stops emitting. Live particles finish their lives, or go at once when `clear` is set.
    void Stop(bool clear = false);
    // Removes the live particles; emission goes on if it was playing.
    void Clear();
    // Emitting: played, not stopped, and (when it does not loop) not past its duration.
    bool IsPlaying() const { return playing; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return playing || count > 0; }

    // Scales the emission rate (0 or more); bursts keep their counts.
    void SetEmissionRateMultiplier(float multiplier);
    float emissionRateMultiplier() const { return rateMultiplier; }

    int ParticleCount() const { return count; }
    // The live particles, in no particular order, as of the last step. Their looks (size, colour,
    // world position) and their motion are worked out here, on the first read after a step, so
    // effects nobody draws never pay for them.
    std::span<const Particle> Particles() const;
    // Seconds into the current emission cycle.
    float cycleTime() const { return static_cast<float>(cycleElapsed); }

protected:
    // Becoming active and enabled starts the effect afresh when it plays on awake.
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    friend class ParticleStepper;

    // Advances the effect by `dt` seconds of game time.
    void Simulate(float dt);
    void AgeParticles(float dt);
    // Brings every live particle's position and velocity to its age under the gravity of the steps so
    // far, so that the gravity may change.
    void CarryStates() const;
    void Emit(float dt, Vec3 origin, Quat rotation, Vec3 gravity);
    // Emission over [cycleElapsed, cycleElapsed + span) of the cycle, which ends `frameLeft` seconds
    // before the end of the frame.
    void EmitSpan(double span, float frameLeft, Vec3 origin, Quat rotation, Vec3 gravity);
    void Spawn(float age, Vec3 origin, Quat rotation, Vec3 gravity);
    void RefreshLooks() const;
    void RestartCycle();

    ParticleSettings config;
    // Sized to config.maxParticles; the first `count` are live. Mutable for the looks, which reading
    // brings up to date.
    mutable std::vector<Particle> particles;
    // Each live particle's age and lifetime, beside `particles` and in the same order: the per-step
    // age walk reads only these, the ages in one pass of adds and the deaths in a second. A particle's
    // own `age` is brought up to date with its looks.
    std::vector<float> ages;
    std::vector<float> lifetimes;
    mutable bool looksStale = false;
    // The gravity in simulation space since the particles' states were last carried to their ages.
    Vec3 stateGravity{};
    // The object's placement at the last step, which the looks of a local simulation follow.
    Vec3 stepOrigin{};
    Quat stepRotation{};
    int count = 0;
    bool playing = false;
    float rateMultiplier = 1.0f;
    double cycleElapsed = 0;
    // Particles owed to the emission rate but not yet born; carries the fraction between frames.
    double emitDebt = 0;
    size_t nextBurst = 0;
};

} // namespace qs
