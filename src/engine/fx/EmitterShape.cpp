#include "engine/fx/EmitterShape.h"

#include "engine/core/Random.h"

#include <cmath>

namespace qs {

EmitterSample SampleEmitterShape(const EmitterShape& shape) {
    switch (shape.type) {
    case EmitterShapeType::Point:
        return {Vec3::Zero(), Vec3::Up()};
    case EmitterShapeType::Sphere: {
        // A uniform direction, then a distance that fills the ball evenly.
        float y = Random::Range(-1.0f, 1.0f);
        float phi = Random::Range(0.0f, 2.0f * PI);
        float ring = std::sqrt(std::fmax(0.0f, 1.0f - y * y));
        Vec3 dir{ring * std::cos(phi), y, ring * std::sin(phi)};
        float distance = shape.radius * std::cbrt(Random::Value());
        return {dir * distance, dir};
    }
    case EmitterShapeType::Cone: {
        // The same fraction places the particle on the base disc and tilts it, so the cone fans out
        // from a virtual apex below the base; the square root spreads births evenly over the disc.
        float f = std::sqrt(Random::Value());
        float phi = Random::Range(0.0f, 2.0f * PI);
        float c = std::cos(phi), s = std::sin(phi);
        float tilt = shape.angle * DEG2RAD * f;
        Vec3 pos{shape.radius * f * c, 0.0f, shape.radius * f * s};
        Vec3 dir{std::sin(tilt) * c, std::cos(tilt), std::sin(tilt) * s};
        return {pos, dir};
    }
    case EmitterShapeType::Box: {
        float x = Random::Range(-0.5f, 0.5f);
        float y = Random::Range(-0.5f, 0.5f);
        float z = Random::Range(-0.5f, 0.5f);
        return {Scale({x, y, z}, shape.size), Vec3::Up()};
    }
    }
    return {Vec3::Zero(), Vec3::Up()};
}

} // namespace qs
