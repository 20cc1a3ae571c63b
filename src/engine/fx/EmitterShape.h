#pragma once
// Where in its object a particle effect gives birth to particles and which way they set off. Shapes
// are in the object's local space and emit along its local +y (up), except the sphere, which emits
// outward from its centre.

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace qs {

enum class EmitterShapeType { Point, Sphere, Cone, Box };

template <>
struct EnumInfo<EmitterShapeType> {
    static constexpr std::string_view typeName = "EmitterShapeType";
    static constexpr std::pair<EmitterShapeType, std::string_view> entries[] = {
        {EmitterShapeType::Point, "point"},
        {EmitterShapeType::Sphere, "sphere"},
        {EmitterShapeType::Cone, "cone"},
        {EmitterShapeType::Box, "box"}};
};

struct EmitterShape {
    EmitterShapeType type = EmitterShapeType::Cone;
    // Sphere: the radius of the ball particles start in. Cone: the radius of its base disc, at the
    // object's origin in its local xz plane.
    float radius = 0.5f;
    // Cone: the largest angle, in degrees, between a particle's direction and +y; particles from the
    // rim of the base tilt the most.
    float angle = 25.0f;
    // Box: full extents, centred on the object's origin.
    Vec3 size{1, 1, 1};
};

struct EmitterSample {
    Vec3 position;
    Vec3 direction; // unit length
};

// A random birth place and direction, drawn from qs::Random (a fixed number of draws per shape type).
EmitterSample SampleEmitterShape(const EmitterShape& shape);

} // namespace qs
