/*
 * Builds and applies the renderer's matrices, stored by columns: row r, column c is m[c * 4 + r].
 * Vectors are columns, so a * b applies b first, and a full chain reads projection * view * model.
 * The projections look along +z and map depth to GL's -1 to 1.
 */
#include "platform/render/Mat4.h"

#include <cmath>

namespace qs::render {

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    }
    return r;
}

Vec3 TransformPoint(const Mat4& a, Vec3 p) {
    return {a.m[0] * p.x + a.m[4] * p.y + a.m[8] * p.z + a.m[12],
            a.m[1] * p.x + a.m[5] * p.y + a.m[9] * p.z + a.m[13],
            a.m[2] * p.x + a.m[6] * p.y + a.m[10] * p.z + a.m[14]};
}

// A point behind a perspective camera has negative w and comes out mirrored; nothing here reports
// that.
Vec3 ProjectPoint(const Mat4& a, Vec3 p) {
    Vec3 v = TransformPoint(a, p);
    float w = a.m[3] * p.x + a.m[7] * p.y + a.m[11] * p.z + a.m[15];
    // Keeps the division finite; a tiny negative w becomes positive too.
    if (std::fabs(w) < 1e-12f) w = 1e-12f;
    return v / w;
}

// Leaves out the translation and keeps the matrix's scale, so the result may not be unit length.
Vec3 TransformDirection(const Mat4& a, Vec3 d) {
    return {a.m[0] * d.x + a.m[4] * d.y + a.m[8] * d.z, a.m[1] * d.x + a.m[5] * d.y + a.m[9] * d.z,
            a.m[2] * d.x + a.m[6] * d.y + a.m[10] * d.z};
}

Mat4 Trs(Vec3 position, Quat rotation, Vec3 scale) {
    // The columns are the rotated, scaled axes: the same rotation Transform applies to points.
    Vec3 x = rotation * Vec3{scale.x, 0, 0};
    Vec3 y = rotation * Vec3{0, scale.y, 0};
    Vec3 z = rotation * Vec3{0, 0, scale.z};
    Mat4 r;
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z, r.m[3] = 0;
    r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z, r.m[7] = 0;
    r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z, r.m[11] = 0;
    r.m[12] = position.x, r.m[13] = position.y, r.m[14] = position.z, r.m[15] = 1;
    return r;
}

// Undoes p' = R * p + position, hence the rotated, negated position in the last column. Scale is
// not handled.
Mat4 InverseRigid(Vec3 position, Quat rotation) {
    Quat inv = Inverse(rotation);
    Vec3 x = inv * Vec3::Right();
    Vec3 y = inv * Vec3::Up();
    Vec3 z = inv * Vec3::Forward();
    Vec3 t = inv * (-position);
    Mat4 r;
    r.m[0] = x.x, r.m[1] = x.y, r.m[2] = x.z, r.m[3] = 0;
    r.m[4] = y.x, r.m[5] = y.y, r.m[6] = y.z, r.m[7] = 0;
    r.m[8] = z.x, r.m[9] = z.y, r.m[10] = z.z, r.m[11] = 0;
    r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z, r.m[15] = 1;
    return r;
}

Mat3 NormalMatrix(const Mat4& a) {
    // Cofactors of the upper 3x3 part are its inverse transpose times the determinant; the scale
    // does not matter for normals, which are normalised after the multiplication.
    float a00 = a.At(0, 0), a01 = a.At(0, 1), a02 = a.At(0, 2);
    float a10 = a.At(1, 0), a11 = a.At(1, 1), a12 = a.At(1, 2);
    float a20 = a.At(2, 0), a21 = a.At(2, 1), a22 = a.At(2, 2);
    float c00 = a11 * a22 - a12 * a21, c01 = a12 * a20 - a10 * a22, c02 = a10 * a21 - a11 * a20;
    float c10 = a02 * a21 - a01 * a22, c11 = a00 * a22 - a02 * a20, c12 = a01 * a20 - a00 * a21;
    float c20 = a01 * a12 - a02 * a11, c21 = a02 * a10 - a00 * a12, c22 = a00 * a11 - a01 * a10;
    float det = a00 * c00 + a01 * c01 + a02 * c02;
    // A mirroring matrix has a negative determinant, which would turn the cofactors' normals
    // inside out. Scale (-1, 1, 1) gives cofactors (1, -1, -1) and det -1; the sign makes them
    // (-1, 1, 1).
    float s = det < 0 ? -1.0f : 1.0f;
    Mat3 r;
    // Row i, column j of the inverse transpose is cofactor (i, j).
    r.m[0] = c00 * s, r.m[1] = c10 * s, r.m[2] = c20 * s;
    r.m[3] = c01 * s, r.m[4] = c11 * s, r.m[5] = c21 * s;
    r.m[6] = c02 * s, r.m[7] = c12 * s, r.m[8] = c22 * s;
    return r;
}

Mat4 PerspectiveLH(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    float f = 1.0f / std::tan(fovYDegrees * DEG2RAD * 0.5f);
    Mat4 r;
    for (float& v : r.m)
        v = 0;
    r.m[0] = f / aspect;
    r.m[5] = f;
    // With near 1 and far 3 this is 2 and m[14] is -3: z = 1 gives -1 / 1 = -1, z = 3 gives 3 / 3
    // = 1.
    r.m[10] = (farPlane + nearPlane) / (farPlane - nearPlane);
    r.m[11] = 1;
    r.m[14] = -2 * farPlane * nearPlane / (farPlane - nearPlane);
    return r;
}

Mat4 OrthoLH(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    Mat4 r;
    // For left 0 and right 10, m[0] is 0.2 and m[12] is -1, so x = 10 lands on 1. Elements not set
    // here keep Mat4's defaults.
    r.m[0] = 2 / (right - left);
    r.m[5] = 2 / (top - bottom);
    r.m[10] = 2 / (farPlane - nearPlane);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

} // namespace qs::render
