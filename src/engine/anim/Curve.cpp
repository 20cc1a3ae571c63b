#include "engine/anim/Curve.h"

#include <algorithm>

namespace qs {
namespace {

float Axis(Vec3 v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// Slope of the smooth curve at key `i` along one axis.
float Slope(const std::vector<CurveKey>& keys, size_t i, int axis) {
    if (i == 0 || i + 1 >= keys.size()) return 0;
    float p0 = Axis(keys[i - 1].value, axis), p1 = Axis(keys[i].value, axis),
          p2 = Axis(keys[i + 1].value, axis);
    float before = (p1 - p0) / (keys[i].time - keys[i - 1].time);
    float after = (p2 - p1) / (keys[i + 1].time - keys[i].time);
    // A peak, a valley or a flat stretch: a slope here would carry the curve past the key.
    if (before * after <= 0) return 0;
    float slope = (p2 - p0) / (keys[i + 1].time - keys[i - 1].time);
    // Three times the gentler neighbouring secant keeps each piece within its two keys.
    float limit = 3.0f * std::min(std::fabs(before), std::fabs(after));
    return Clamp(slope, -limit, limit);
}

float Hermite(float p0, float p1, float m0, float m1, float h, float s) {
    float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * p0 + (s3 - 2 * s2 + s) * h * m0 + (-2 * s3 + 3 * s2) * p1 +
           (s3 - s2) * h * m1;
}

Vec3 Slopes(const std::vector<CurveKey>& keys, size_t i) {
    return {Slope(keys, i, 0), Slope(keys, i, 1), Slope(keys, i, 2)};
}

} // namespace

size_t Curve::SegmentAt(float time) const {
    // The segment [keys[i].time, keys[i + 1].time) that holds `time`, which lies inside the keys.
    const size_t count = keys.size();
    size_t i = lastSegment;
    if (i + 1 < count && keys[i].time <= time) {
        if (time < keys[i + 1].time) return i;
        if (i + 2 < count && time < keys[i + 2].time) return lastSegment = i + 1;
    }
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const CurveKey& k) { return t < k.time; });
    return lastSegment = static_cast<size_t>(next - keys.begin()) - 1;
}

void Curve::Prepare() {
    slopes.resize(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        slopes[i] = Slopes(keys, i);
}

Vec3 Curve::Sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const size_t i = SegmentAt(time);
    const CurveKey& a = keys[i];
    const CurveKey& b = keys[i + 1];
    if (interpolation == Interpolation::Step || property == CurveProperty::Active) return a.value;
    float h = b.time - a.time;
    float s = (time - a.time) / h;
    if (interpolation == Interpolation::Linear) return Lerp(a.value, b.value, s);
    const bool prepared = slopes.size() == keys.size();
    const Vec3 m0 = prepared ? slopes[i] : Slopes(keys, i);
    const Vec3 m1 = prepared ? slopes[i + 1] : Slopes(keys, i + 1);
    return {Hermite(a.value.x, b.value.x, m0.x, m1.x, h, s), Hermite(a.value.y, b.value.y, m0.y, m1.y, h, s),
            Hermite(a.value.z, b.value.z, m0.z, m1.z, h, s)};
}

} // namespace qs
