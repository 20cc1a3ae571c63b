#include "platform/render/Frustum.h"

#include <algorithm>
#include <array>

namespace qs::render {

Frustum Frustum::Of(const Mat4& m) {
    // Each plane is the last row of the matrix plus or minus one of the others (clip space is
    // -w <= x, y, z <= w).
    Frustum f;
    auto row = [&](int r) { return std::array<float, 4>{m.At(r, 0), m.At(r, 1), m.At(r, 2), m.At(r, 3)}; };
    const auto w = row(3);
    int k = 0;
    for (int r = 0; r < 3; ++r) {
        const auto v = row(r);
        for (float sign : {1.0f, -1.0f}) {
            Vec3 n{w[0] + sign * v[0], w[1] + sign * v[1], w[2] + sign * v[2]};
            float d = w[3] + sign * v[3];
            const float len = Length(n);
            if (len > 1e-12f) n = n / len, d /= len;
            f.planes[k++] = {n, d};
        }
    }
    return f;
}

bool Frustum::Sees(Vec3 centre, float radius) const {
    for (const Plane& p : planes)
        if (Dot(p.normal, centre) + p.distance < -radius) return false;
    return true;
}

void PlaceSphere(const Mat4& model, Vec3 localCentre, float localRadius, Vec3& centre, float& radius) {
    centre = TransformPoint(model, localCentre);
    const float sx = Length(Vec3{model.m[0], model.m[1], model.m[2]});
    const float sy = Length(Vec3{model.m[4], model.m[5], model.m[6]});
    const float sz = Length(Vec3{model.m[8], model.m[9], model.m[10]});
    radius = localRadius * std::max({sx, sy, sz});
}

} // namespace qs::render
