#pragma once
// A smooth path through a list of points: a Catmull-Rom spline through every point, its ends made by
// repeating the first and last points, sampled into a polyline of a few points per segment. Positions
// are looked up by share of the polyline's length, so an object moved along it at an even rate of
// that share moves at constant speed however unevenly the points are spaced.

#include "engine/core/Math.h"

#include <span>
#include <vector>

namespace qs {

class CatmullRomPath {
public:
    // Samples the spline through `points` (repeated points count once), `samplesPerSegment` (at least 1)
    // polyline points per segment between two points. Storage is kept between builds, so rebuilding a
    // path of a size built before does not allocate.
    void Build(std::span<const Vec3> points, int samplesPerSegment);

    // Length of the polyline.
    float Length() const { return distances.empty() ? 0.0f : distances.back(); }
    // The point at `share` of the length, clamped to [0, 1]; exactly the first point at 0 and the last
    // at 1.
    Vec3 PointAt(float share) const;
    // The polyline: every point of the path appears in it exactly, in order.
    std::span<const Vec3> Samples() const { return samples; }

    // The uniform Catmull-Rom segment from `p1` (t = 0) to `p2` (t = 1).
    static Vec3 Segment(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t);

private:
    std::vector<Vec3> points;
    std::vector<Vec3> samples;
    // Length of the polyline from its start to each sample.
    std::vector<float> distances;
};

} // namespace qs
