#pragma once
// 4x4 matrices for the renderer, column-major as GL reads them. World space is the engine's
// left-handed frame (x right, y up, z forward); the projections below map a camera's +z view
// direction into GL's clip space directly, so no mirroring is needed anywhere.

#include "engine/core/Math.h"

namespace qs::render {

struct Mat4 {
    // m[column * 4 + row]
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    float& At(int row, int column) { return m[column * 4 + row]; }
    float At(int row, int column) const { return m[column * 4 + row]; }
};

// The upper 3x3 part, column-major, for normals.
struct Mat3 {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Vec3 TransformPoint(const Mat4& a, Vec3 p);
// x, y, z of the product with (p, 1), divided by w.
Vec3 ProjectPoint(const Mat4& a, Vec3 p);
Vec3 TransformDirection(const Mat4& a, Vec3 d);

// Translation, rotation and scale, applied scale first (as Transform places a child).
Mat4 Trs(Vec3 position, Quat rotation, Vec3 scale);
// The inverse of a placement without scale: the view matrix of a camera at `position`.
Mat4 InverseRigid(Vec3 position, Quat rotation);
// The inverse transpose of the upper 3x3 part; what turns normals under non-uniform scale.
Mat3 NormalMatrix(const Mat4& a);

// Perspective looking along +z: vertical field of view in degrees, near and far distances.
Mat4 PerspectiveLH(float fovYDegrees, float aspect, float nearPlane, float farPlane);
// Orthographic box of view space, z from nearPlane to farPlane along +z.
Mat4 OrthoLH(float left, float right, float bottom, float top, float nearPlane, float farPlane);

} // namespace qs::render
