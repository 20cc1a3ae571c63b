/*
 * Converts between axes, Euler angles, directions, hex text and the engine's quaternions and
 * colours, and eases values toward targets. A quaternion product applies its right operand first;
 * FromEuler and ToEuler share one turn order and must change together. Nothing is kept between
 * calls: a spring's speed lives in the caller's velocity.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cstdio>

namespace qs {

// A length of 1e-8 or less, or NaN, gives the zero vector, which LookRotation tests for.
Vec3 Normalize(Vec3 a) {
    float len = Length(a);
    return len > 1e-8f ? a / len : Vec3{};
}

Vec2 Normalize(Vec2 a) {
    float len = Length(a);
    return len > 1e-8f ? a / len : Vec2{};
}

bool NearlyEqual(Vec3 a, Vec3 b, float eps) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The negated test also catches a NaN step; velocity stays untouched.
    if (!(deltaTime > 0)) return current;
    // No time to settle is a jump; the floor keeps the spring's stiffness finite.
    smoothTime = std::max(smoothTime, 1e-4f);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A cubic fit of exp(-x): within a tenth of a percent up to x = 1, and stable for any step.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    // Closed-form critically damped step. From 0 toward 1 at rest, with smoothTime 1 and deltaTime
    // 0.5: omega 2, x 1, decay 0.368, temp -1, so velocity becomes 0.737 and next 0.263.
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float next = target + (change + temp) * decay;
    // Only crossing from the starting side is stopped; a value already on its target may still be
    // carried off by leftover velocity.
    if ((current < target && next > target) || (current > target && next < target)) {
        next = target;
        velocity = 0;
    }
    return next;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime) {
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    // Gives q * v * Inverse(q) without two full products, but only for a unit q.
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
}

Quat Inverse(Quat q) {
    float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (n <= 0) return Quat::Identity();
    // Dividing by the squared length makes this hold for quaternions that are not unit too.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quat Normalize(Quat q) {
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n <= 1e-8f) return Quat::Identity();
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = Normalize(axis);
    float half = degrees * DEG2RAD * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat FromEuler(Vec3 d) {
    return AngleAxis(d.y, Vec3::Up()) * AngleAxis(d.x, Vec3::Right()) * AngleAxis(d.z, Vec3::Forward());
}

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    // fmod keeps the sign, so -90 becomes 270; a tiny negative angle would land just under 360 and
    // is shown as 0.
    if (r < 0) r += 360.0f;
    if (r >= 359.9995f) r = 0;
    return r;
}
} // namespace

Vec3 ToEuler(Quat q) {
    q = Normalize(q);
    // Rows of the rotation matrix of q = Ry * Rx * Rz; m12 = -sin(x).
    float m12 = 2 * (q.y * q.z - q.w * q.x);
    // Rounding can push the sine slightly past 1, where asin returns NaN.
    float sx = Clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        float m02 = 2 * (q.x * q.z + q.w * q.y);
        float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
        float m10 = 2 * (q.x * q.y + q.w * q.z);
        float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {
        // Gimbal lock: put all of the remaining turn into y.
        float m20 = 2 * (q.x * q.z - q.w * q.y);
        // With z fixed at 0, m00 is cos(y) and m20 is -sin(y); the terms used above all shrink
        // toward zero here.
        float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        y = std::atan2(-m20, m00);
        z = 0;
    }
    return {Wrap360(x * RAD2DEG), Wrap360(y * RAD2DEG), Wrap360(z * RAD2DEG)};
}

Quat Slerp(Quat a, Quat b, float t) {
    float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Negating b keeps its rotation but takes the shorter way round.
    if (cosom < 0) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float s0, s1;
    // Nearly equal rotations make sinom almost zero, so plain linear weights are used and the
    // final Normalize restores unit length.
    if (cosom > 0.9995f) {
        s0 = 1 - t;
        s1 = t;
    } else {
        float omega = std::acos(cosom);
        float sinom = std::sin(omega);
        s0 = std::sin((1 - t) * omega) / sinom;
        s1 = std::sin(t * omega) / sinom;
    }
    return Normalize(
        Quat{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w});
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = Normalize(forward);
    if (Length(f) < 1e-6f) return Quat::Identity();
    Vec3 r = Cross(up, f);
    // Up is parallel to forward: looking along +y with the default up, r becomes -x and u becomes
    // +z.
    if (Length(r) < 1e-6f) r = Cross(Vec3::Forward(), f);
    r = Normalize(r);
    Vec3 u = Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times a component that is large enough. A half turn about y has
    // trace -1 and m11 = 1, so the third branch gives s = 4 and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Normalize(q);
}

bool SameRotation(Quat a, Quat b, float eps) {
    // For unit inputs this is the cosine of half the angle between them; the default eps accepts
    // about 1.6 degrees.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return d >= 1.0f - eps;
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::optional<Color> ParseColor(std::string_view hex) {
    if (hex.size() != 7 && hex.size() != 9) return std::nullopt;
    if (hex[0] != '#') return std::nullopt;
    float ch[4] = {1, 1, 1, 1};
    // Three or four digit pairs; without the fourth, alpha stays 1. The pair "80" gives 8 * 16 + 0
    // = 128, about 0.502.
    for (size_t i = 0; i < (hex.size() - 1) / 2; ++i) {
        int hi = HexDigit(hex[1 + 2 * i]);
        int lo = HexDigit(hex[2 + 2 * i]);
        if (hi < 0 || lo < 0) return std::nullopt;
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
}

std::string ToHex(Color c) {
    // Clamping keeps each channel to two digits, so the text and its terminator exactly fill buf.
    auto byte = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255.0f)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

} // namespace qs
