#pragma once
// Everything that shapes a particle effect, as content gives it (the JSON is described in docs/fx.md).
// Settings are read once when an effect loads; nothing here changes while it plays.

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/fx/EmitterShape.h"
#include "engine/fx/LifeCurve.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace qs {

// Where particles live once born: relative to the effect's object, so they follow it, or in the world,
// so a moving object leaves them behind.
enum class SimulationSpace { Local, World };

template <>
struct EnumInfo<SimulationSpace> {
    static constexpr std::string_view typeName = "SimulationSpace";
    static constexpr std::pair<SimulationSpace, std::string_view> entries[] = {
        {SimulationSpace::Local, "local"}, {SimulationSpace::World, "world"}};
};

// A value drawn evenly from [min, max] for each new particle; a constant when min equals max.
struct FloatRange {
    float min = 0;
    float max = 0;
    float Sample() const;
};

struct ParticleBurst {
    float time = 0; // seconds into the cycle, in [0, duration)
    int count = 0;
};

constexpr int MAX_PARTICLES_LIMIT = 100000;
constexpr size_t MAX_START_COLORS = 8;

struct ParticleSettings {
    float duration = 5.0f; // seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;
    float emissionRate = 10.0f;        // particles per second
    std::vector<ParticleBurst> bursts; // ascending time
    int maxParticles = 100;
    FloatRange startLifetime{1, 1};
    FloatRange startSpeed{1, 1};
    FloatRange startSize{0.5f, 0.5f};
    EmitterShape shape;
    float gravity = 0; // a multiple of (0, -9.81, 0), in world space
    LifeCurve<float> sizeOverLife{1.0f};
    LifeCurve<Color> colorOverLife{Color::White()};
    // Each particle is born with one of these, drawn at random, and its colour over life is tinted by
    // it; none means white.
    std::vector<Color> startColors;
    SimulationSpace space = SimulationSpace::Local;
};

// Reads settings from a component's JSON fields; a field left out keeps the default above. Returns
// false with `error` naming the malformed field, leaving `out` as it was.
bool ParseParticleSettings(const nlohmann::json& fields, ParticleSettings& out, std::string& error);

} // namespace qs
