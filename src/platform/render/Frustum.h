#pragma once
// The six planes of a view-projection matrix (a camera's or the sun's), for skipping what lies
// outside before any of it reaches GL.

#include "platform/render/Mat4.h"

namespace qs::render {

class Frustum {
public:
    static Frustum Of(const Mat4& viewProjection);
    // Whether any of the sphere may be inside.
    bool Sees(Vec3 centre, float radius) const;

private:
    struct Plane {
        Vec3 normal; // unit length, pointing inside
        float distance;
    };
    Plane planes[6];
};

// The sphere round a mesh's bounds once placed by `model` (scale included).
void PlaceSphere(const Mat4& model, Vec3 localCentre, float localRadius, Vec3& centre, float& radius);

} // namespace qs::render
