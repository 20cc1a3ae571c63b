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
    // Strictly increasing in time, at least one. Call Prepare again after changing them.
    std::vector<CurveKey> keys;
    // The smooth curve's slope at each key, per axis, as Prepare found it. Sample works the slopes out
    // as it goes while this does not hold one per key (keys set directly and never prepared).
    std::vector<Vec3> slopes;
    // The key that began the segment of the last sample. Clips mostly move forward, so the next sample
    // falls in that segment or the one after it, and no search is needed.
    mutable size_t lastSegment = 0;

    // Works out the slopes once, so that sampling a smooth curve does not at every call.
    void Prepare();
    // The value at `time`; before the first key and after the last the nearest key holds. Rotations are
    // interpolated per Euler axis, so keys 0 and 360 make a full turn.
    Vec3 Sample(float time) const;
    bool SampleActive(float time) const { return Sample(time).x > 0.5f; }

private:
    size_t SegmentAt(float time) const;
};

} // namespace qs
