#include "engine/fx/ParticleEffect.h"

#include "engine/core/Random.h"
#include "engine/fx/ParticleStepper.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace qs {

namespace {
constexpr float STANDARD_GRAVITY = 9.81f;
// Lets a rate whose per-frame shares add up to a whole number a hair short (float frame deltas) still
// give that whole number.
constexpr double EMIT_SLACK = 1e-4;
} // namespace

ParticleEffect::ParticleEffect() {
    particles.resize(static_cast<size_t>(config.maxParticles));
    clocks.resize(static_cast<size_t>(config.maxParticles));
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
    clocks.assign(static_cast<size_t>(config.maxParticles), Clock{});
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
    for (int i = 0; i < count;) {
        Clock& c = clocks[static_cast<size_t>(i)];
        c.age += dt;
        if (c.age >= c.lifetime) {
            --count;
            c = clocks[static_cast<size_t>(count)];
            particles[static_cast<size_t>(i)] = particles[static_cast<size_t>(count)];
            continue;
        }
        ++i;
    }
}

void ParticleEffect::CarryStates() const {
    // Constant acceleration integrated exactly, so the frame rate does not change paths.
    const Vec3 g = stateGravity;
    for (int i = 0; i < count; ++i) {
        Particle& p = particles[static_cast<size_t>(i)];
        const float age = clocks[static_cast<size_t>(i)].age;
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
    clocks[static_cast<size_t>(count)] = {age, lifetime};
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
        p.age = clocks[static_cast<size_t>(i)].age;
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
