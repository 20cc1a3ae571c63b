#pragma once
// One live particle of a ParticleEffect: what the renderer draws and the state the simulation carries.

#include "engine/core/Math.h"

namespace qs {

struct Particle {
    // What the renderer reads, as of the effect's last step: a camera-facing quad of side `size`
    // (world units) centred on `position` (world space), tinted `color`.
    Vec3 position{};
    float size = 0;
    Color color = Color::White();

    // In the effect's simulation space: world space, or relative to the effect's object (its
    // position and rotation, not its scale). Position and velocity hold at the age `stateAge`; the
    // effect's gravity, constant since then, carries them on to `age` when they are read.
    Vec3 simPosition{};
    Vec3 velocity{};
    float stateAge = 0;
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    Color startColor = Color::White();
};

} // namespace qs
