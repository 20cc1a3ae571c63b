/*
 * Samples a spline into points with a running length beside each, then finds positions by length.
 * Build fills samples and distances in step, so index j means the same place in both; PointAt
 * binary-searches the lengths and interpolates between the two samples around the target. Without
 * points it returns a default Vec3.
 */
#include "engine/tween/CatmullRomPath.h"

#include <algorithm>

namespace qs {

Vec3 CatmullRomPath::Segment(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    float t2 = t * t;
    float t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

void CatmullRomPath::Build(std::span<const Vec3> input, int samplesPerSegment) {
    points.clear();
    samples.clear();
    distances.clear();
    // Drops only consecutive repeats, so a path may still return to an earlier point.
    for (Vec3 p : input)
        if (points.empty() || !(p == points.back())) points.push_back(p);
    if (points.empty()) return;
    const int perSegment = std::max(samplesPerSegment, 1);
    const size_t n = points.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        Vec3 p0 = points[i == 0 ? 0 : i - 1];
        Vec3 p1 = points[i];
        Vec3 p2 = points[i + 1];
        Vec3 p3 = points[i + 2 < n ? i + 2 : n - 1];
        // The points themselves go in as given rather than evaluated, so the path meets them exactly.
        samples.push_back(p1);
        for (int k = 1; k < perSegment; ++k)
            samples.push_back(Segment(p0, p1, p2, p3, float(k) / float(perSegment)));
    }
    // Each segment adds its start but not its end, so the last point is added here: 3 points at 10
    // per segment give 21 samples.
    samples.push_back(points.back());
    float total = 0;
    distances.push_back(0);
    for (size_t i = 1; i < samples.size(); ++i) {
        total += Distance(samples[i - 1], samples[i]);
        distances.push_back(total);
    }
}

Vec3 CatmullRomPath::PointAt(float share) const {
    if (samples.empty()) return {};
    if (!(share > 0.0f)) return samples.front();
    if (share >= 1.0f || Length() <= 0.0f) return samples.back();
    float d = share * Length();
    auto next = std::upper_bound(distances.begin(), distances.end(), d);
    // Rounding can bring d up to the full length, and then no entry is greater.
    if (next == distances.end()) return samples.back();
    size_t j = size_t(next - distances.begin());
    float span = distances[j] - distances[j - 1];
    float t = span > 0 ? (d - distances[j - 1]) / span : 1.0f;
    return Lerp(samples[j - 1], samples[j], t);
}

} // namespace qs
