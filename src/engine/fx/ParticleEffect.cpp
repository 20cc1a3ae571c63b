#include "engine/fx/ParticleEffect.h"

#include "engine/core/Random.h"
#include "engine/fx/ParticleStepper.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace qs {

namespace {
constexpr float STANDARD_GRAVITY = 9.81f;
// Lets a rate whose per-frame shares add up to a whole number a hair short (float frame deltas) still
// give that whole number.
constexpr double EMIT_SLACK = 1e-4;

// Whether any of four particles has reached its lifetime (`>=`, so a NaN age counts as alive).
bool AnyDue(const float* age, const float* life) {
#if defined(__SSE__)
    return _mm_movemask_ps(_mm_cmpge_ps(_mm_loadu_ps(age), _mm_loadu_ps(life))) != 0;
#else
    return age[0] >= life[0] || age[1] >= life[1] || age[2] >= life[2] || age[3] >= life[3];
#endif
}
} // namespace

ParticleEffect::ParticleEffect() {
    particles.resize(static_cast<size_t>(config.maxParticles));
    ages.resize(static_cast<size_t>(config.maxParticles));
    lifetimes.resize(static_cast<size_t>(config.maxParticles));
}

ParticleEffect::~ParticleEffect() {
    ParticleStepper::Instance().Remove(this);
}

bool ParticleEffect::LoadFields(const nlohmann::json& fields, std::string& error) {
    ParticleSettings parsed;
    if (!ParseParticleSettings(fields, parsed, error)) return false;
    Configure(parsed);
    return true;
}

void ParticleEffect::Configure(const ParticleSettings& newSettings) {
    config = newSettings;
    particles.assign(static_cast<size_t>(config.maxParticles), Particle{});
    ages.assign(static_cast<size_t>(config.maxParticles), 0.0f);
    lifetimes.assign(static_cast<size_t>(config.maxParticles), 1.0f);
    count = 0;
    RestartCycle();
}

void ParticleEffect::Play() {
    if (playing) return;
    playing = true;
    RestartCycle();
}

void ParticleEffect::Stop(bool clear) {
    playing = false;
    if (clear) Clear();
}

void ParticleEffect::Clear() {
    count = 0;
}

void ParticleEffect::SetEmissionRateMultiplier(float multiplier) {
    rateMultiplier = multiplier > 0 && std::isfinite(multiplier) ? multiplier : 0.0f;
}

void ParticleEffect::OnEnable() {
    ParticleStepper::Instance().Add(this);
    if (config.playOnAwake) {
        Stop(true);
        Play();
    }
}

void ParticleEffect::OnDisable() {
    ParticleStepper::Instance().Remove(this);
}

void ParticleEffect::RestartCycle() {
    cycleElapsed = 0;
    emitDebt = 0;
    nextBurst = 0;
}

void ParticleEffect::Simulate(float dt) {
    // Nothing to move and nothing to emit. The states, gravity and placement kept for the looks only
    // matter while particles live, and the next step with any takes them afresh.
    if (!playing && count == 0) return;
    if (!(dt > 0)) dt = 0;
    const Transform& t = transform();
    Vec3 origin = t.position();
    Quat rotation = t.rotation();
    // Gravity pulls down in the world whatever the object's rotation, so a local simulation sees it
    // turned into the object's frame.
    Vec3 gravity{0, -STANDARD_GRAVITY * config.gravity, 0};
    if (config.space == SimulationSpace::Local) gravity = Inverse(rotation) * gravity;
    // Each step's gravity acts over that step: a change (a local effect whose object turned) first
    // carries the particles to their ages under the old one.
    if (gravity != stateGravity) {
        CarryStates();
        stateGravity = gravity;
    }
    AgeParticles(dt);
    if (playing) Emit(dt, origin, rotation, gravity);
    stepOrigin = origin;
    stepRotation = rotation;
    looksStale = true;
}

std::span<const Particle> ParticleEffect::Particles() const {
    if (looksStale) RefreshLooks();
    return {particles.data(), static_cast<size_t>(count)};
}

void ParticleEffect::AgeParticles(float dt) {
    // The motion under constant gravity has a closed form, worked out when read; only the ages step.
    // Every live particle ages by the same add whether it dies or not, so all ages step first (a loop
    // the compiler turns into vector adds) and the dead are then taken out. A dead particle's place
    // takes the last one, which is checked in its turn: the same order as ageing each where it stands.
    // Locals, so that the stores into the ages cannot be taken for changes of the count.
    float* age = ages.data();
    float* life = lifetimes.data();
    int live = count;
    for (int i = 0; i < live; ++i)
        age[i] += dt;
    for (int i = 0; i < live;) {
        // Most particles live on: four at a time are looked at with one branch.
        if (i + 4 <= live && !AnyDue(age + i, life + i)) {
            i += 4;
            continue;
        }
        if (!(age[i] >= life[i])) {
            ++i;
            continue;
        }
        --live;
        age[i] = age[live];
        life[i] = life[live];
        particles[static_cast<size_t>(i)] = particles[static_cast<size_t>(live)];
    }
    count = live;
}

void ParticleEffect::CarryStates() const {
    // Constant acceleration integrated exactly, so the frame rate does not change paths.
    const Vec3 g = stateGravity;
    for (int i = 0; i < count; ++i) {
        Particle& p = particles[static_cast<size_t>(i)];
        const float age = ages[static_cast<size_t>(i)];
        const float t = age - p.stateAge;
        if (t == 0) continue;
        p.simPosition += p.velocity * t + g * (0.5f * t * t);
        p.velocity += g * t;
        p.stateAge = age;
    }
}

void ParticleEffect::Emit(float dt, Vec3 origin, Quat rotation, Vec3 gravity) {
    double left = dt;
    // A frame may run past the end of the cycle; each piece of the frame is emitted in its own cycle.
    while (playing && left > 0) {
        double span = std::min(left, static_cast<double>(config.duration) - cycleElapsed);
        left -= span;
        EmitSpan(span, static_cast<float>(left), origin, rotation, gravity);
        cycleElapsed += span;
        if (cycleElapsed >= config.duration) {
            if (config.loop) {
                cycleElapsed = 0;
                nextBurst = 0;
            } else {
                playing = false;
            }
        }
    }
}

void ParticleEffect::EmitSpan(double span, float frameLeft, Vec3 origin, Quat rotation, Vec3 gravity) {
    // A particle born `offset` seconds into the span has lived through the rest of the frame by now.
    auto ageAt = [&](double offset) {
        return static_cast<float>(span - std::clamp(offset, 0.0, span)) + frameLeft;
    };
    double spanEnd = cycleElapsed + span;
    const auto& bursts = config.bursts;
    for (; nextBurst < bursts.size() && bursts[nextBurst].time < spanEnd; ++nextBurst) {
        float age = ageAt(bursts[nextBurst].time - cycleElapsed);
        for (int k = 0; k < bursts[nextBurst].count && count < config.maxParticles; ++k)
            Spawn(age, origin, rotation, gravity);
    }
    double rate = static_cast<double>(config.emissionRate) * rateMultiplier;
    if (rate <= 0) return;
    double before = emitDebt;
    emitDebt += rate * span;
    double due = std::floor(emitDebt + EMIT_SLACK);
    emitDebt -= due;
    // The k-th particle is due when the debt reaches k; those that find the store full are lost.
    for (double k = 1; k <= due && count < config.maxParticles; ++k)
        Spawn(ageAt((k - before) / rate), origin, rotation, gravity);
}

void ParticleEffect::Spawn(float age, Vec3 origin, Quat rotation, Vec3 gravity) {
    float lifetime = config.startLifetime.Sample();
    float speed = config.startSpeed.Sample();
    float size = config.startSize.Sample();
    EmitterSample birth = SampleEmitterShape(config.shape);
    if (age >= lifetime || count >= config.maxParticles) return;
    Vec3 position = birth.position;
    Vec3 velocity = birth.direction * speed;
    if (config.space == SimulationSpace::World) {
        position = origin + rotation * position;
        velocity = rotation * velocity;
    }
    ages[static_cast<size_t>(count)] = age;
    lifetimes[static_cast<size_t>(count)] = lifetime;
    Particle& p = particles[static_cast<size_t>(count++)];
    p.simPosition = position + velocity * age + gravity * (0.5f * age * age);
    p.velocity = velocity + gravity * age;
    p.stateAge = age;
    p.age = age;
    p.lifetime = lifetime;
    p.startSize = size;
    const std::vector<Color>& colors = config.startColors;
    p.startColor = colors.empty()
                       ? Color::White()
                       : colors[static_cast<size_t>(Random::Range(0, static_cast<int>(colors.size())))];
}

void ParticleEffect::RefreshLooks() const {
    looksStale = false;
    CarryStates();
    const Vec3 origin = stepOrigin;
    const Quat rotation = stepRotation;
    bool local = config.space == SimulationSpace::Local;
    // The rotation as the images of the axes: three scaled adds a particle instead of a quaternion product.
    Vec3 ax = rotation * Vec3::Right();
    Vec3 ay = rotation * Vec3::Up();
    Vec3 az = rotation * Vec3::Forward();
    for (int i = 0; i < count; ++i) {
        Particle& p = particles[static_cast<size_t>(i)];
        p.age = ages[static_cast<size_t>(i)];
        float t = p.age / p.lifetime;
        p.size = p.startSize * config.sizeOverLife.Evaluate(t);
        const Color life = config.colorOverLife.Evaluate(t);
        p.color = {life.r * p.startColor.r, life.g * p.startColor.g, life.b * p.startColor.b,
                   life.a * p.startColor.a};
        Vec3 s = p.simPosition;
        p.position = local ? origin + ax * s.x + ay * s.y + az * s.z : s;
    }
}

} // namespace qs
