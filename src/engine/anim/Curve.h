#pragma once
// A keyframed property of one node of an animated object: its local position, rotation (Euler degrees),
// scale or activation, addressed by a "/" path below the object ("" is the object itself).

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace qs {

enum class CurveProperty { Position, Rotation, Scale, Active };

// Linear: straight between keys. Smooth: a cubic through the keys whose slope at a key follows its
// neighbours, flat at the first and last key and at a peak or valley, and limited so that the curve never
// leaves the range of two neighbouring keys. Step: each key holds until the next (activation curves).
enum class Interpolation { Linear, Smooth, Step };

struct CurveKey {
    float time = 0;
    // Activation keys hold 1 (active) or 0 (inactive) in x.
    Vec3 value{};
};

struct Curve {
    std::string path;
    CurveProperty property = CurveProperty::Position;
    Interpolation interpolation = Interpolation::Linear;
    // Strictly increasing in time, at least one.
    std::vector<CurveKey> keys;

    // The value at `time`; before the first key and after the last the nearest key holds. Rotations are
    // interpolated per Euler axis, so keys 0 and 360 make a full turn.
    Vec3 Sample(float time) const;
    bool SampleActive(float time) const { return Sample(time).x > 0.5f; }
};

} // namespace qs
