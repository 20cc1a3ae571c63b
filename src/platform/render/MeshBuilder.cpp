/*
 * Turns the description of a shape into an indexed triangle list. BuildShapeMesh clears the
 * output, wraps it in a Builder and hands it to one function chosen by kind, which appends
 * vertices and triangles through that Builder. The shape functions pass a rough outward direction
 * with their faces and may list corners in either order, because Triangle settles the winding from
 * it. Curved shapes take their points and normals from shared angle formulas, while a hull is
 * first made counter-clockwise and then cut into triangles for its two ends.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace qs::render {
namespace {

class Builder {
public:
    explicit Builder(MeshData& out) : out(out) {}

    // Normalizes here, so callers may pass gradients or sums of normals of any length. Vertices
    // are only appended, so a returned index stays good until the mesh is cleared.
    uint32_t Vertex(Vec3 p, Vec3 n) {
        out.vertices.push_back({p, Normalize(n)});
        return static_cast<uint32_t>(out.vertices.size() - 1);
    }

    // A triangle whose winding is turned, when needed, to face `outward`.
    void Triangle(uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
        Vec3 pa = out.vertices[a].position, pb = out.vertices[b].position, pc = out.vertices[c].position;
        // Only the sign counts, so `outward` needs neither unit length nor an exact direction. For
        // a = (0,0,0), b = (1,0,0), c = (0,0,1) the cross product is (0,-1,0); with `outward`
        // (0,1,0) the dot is -1, and b and c change places.
        if (Dot(Cross(pb - pa, pc - pa), outward) < 0) std::swap(b, c);
        out.indices.insert(out.indices.end(), {a, b, c});
    }

    // A flat triangle with its own vertices.
    void FlatTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
        Vec3 n = Cross(b - a, c - a);
        if (Dot(n, outward) < 0) n = -n;
        // The length of n is twice the triangle's area. A collapsed triangle is dropped before its
        // vertices are added, so it leaves nothing behind.
        if (Length(n) < 1e-12f) return;
        uint32_t ia = Vertex(a, n), ib = Vertex(b, n), ic = Vertex(c, n);
        Triangle(ia, ib, ic, n);
    }

    // A flat quad p0 p1 p2 p3 (in order round its edge).
    void FlatQuad(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, Vec3 outward) {
        Vec3 n = Cross(p1 - p0, p2 - p0);
        // When p0, p1 and p2 lie on one line the first half has no normal, so the other half
        // supplies it.
        if (Length(n) < 1e-12f) n = Cross(p2 - p0, p3 - p0);
        if (Dot(n, outward) < 0) n = -n;
        uint32_t i0 = Vertex(p0, n), i1 = Vertex(p1, n), i2 = Vertex(p2, n), i3 = Vertex(p3, n);
        // Both halves lie on the p0-p2 diagonal and share four vertices, which works because the
        // whole quad has one normal.
        Triangle(i0, i1, i2, n);
        Triangle(i0, i2, i3, n);
    }

    // A flat convex polygon as a fan from its first point.
    void FlatFan(std::span<const Vec3> points, Vec3 normal) {
        // The fan's indices start from here, since the mesh may already hold other faces.
        uint32_t first = static_cast<uint32_t>(out.vertices.size());
        for (Vec3 p : points)
            Vertex(p, normal);
        // Five points give (0,1,2), (0,2,3) and (0,3,4). Fewer than three give no triangle.
        for (uint32_t i = 1; i + 1 < points.size(); ++i)
            Triangle(first, first + i, first + i + 1, normal);
    }

    MeshData& out;
};

// `h` holds half extents and `c` the centre, here and in the other builders that take them.
void BuildBox(Builder& b, Vec3 h, Vec3 c) {
    struct Face {
        Vec3 n, u, v;
    };
    // Each row is a face normal and the two axes that span the face; scaling by `h` turns them
    // into offsets. With h = (1,2,3) the +x face is centred at c + (1,0,0) and reaches 2 each way
    // in y and 3 in z.
    const Face faces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Face& f : faces) {
        Vec3 centre = c + Scale(f.n, h), u = Scale(f.u, h), v = Scale(f.v, h);
        b.FlatQuad(centre - u - v, centre + u - v, centre + u + v, centre - u + v, f.n);
    }
}

// Points round an ellipse in the x-z plane; the angle runs from +x towards +z.
Vec3 Rim(int i, int n, float rx, float rz, float y, Vec3 c) {
    // The wrap makes point n the very same as point 0. Without it the rounded sine of a full turn
    // would leave a hairline gap at the seam.
    float a = 2 * PI * static_cast<float>(i % n) / static_cast<float>(n);
    return c + Vec3{rx * std::cos(a), y, rz * std::sin(a)};
}

// The gradient of the side surface at a rim point: its outward normal. `slope` is 0 for a cylinder and
// 1 / height for a cone.
Vec3 RimNormal(int i, int n, float rx, float rz, float slope) {
    float a = 2 * PI * static_cast<float>(i % n) / static_cast<float>(n);
    // Dividing by the radii, not multiplying, keeps the normal square to an ellipse: with rx = 2,
    // rz = 1 at 45 degrees it is (0.354, 0, 0.707), leaning towards the short axis. The floor
    // keeps a zero radius from dividing by zero.
    return {std::cos(a) / std::max(rx, 1e-6f), slope, std::sin(a) / std::max(rz, 1e-6f)};
}

void BuildCap(Builder& b, int n, float rx, float rz, float y, Vec3 c, Vec3 normal) {
    // Room for the largest `n` that BuildShapeMesh lets through; raising its clamp means enlarging
    // this array too.
    Vec3 pts[64];
    for (int i = 0; i < n; ++i)
        pts[i] = Rim(i, n, rx, rz, y, c);
    b.FlatFan({pts, static_cast<size_t>(n)}, normal);
}

void BuildCylinder(Builder& b, Vec3 h, Vec3 c, int n, bool smooth) {
    for (int i = 0; i < n; ++i) {
        Vec3 b0 = Rim(i, n, h.x, h.z, -h.y, c), b1 = Rim(i + 1, n, h.x, h.z, -h.y, c);
        Vec3 t0 = Rim(i, n, h.x, h.z, h.y, c), t1 = Rim(i + 1, n, h.x, h.z, h.y, c);
        // The vector from the axis to the middle of the side's chord. Taking b0.y off cancels the
        // height, so the hint is purely horizontal.
        Vec3 mid = (b0 + b1) * 0.5f - Vec3{c.x, b0.y, c.z};
        if (!smooth) {
            b.FlatQuad(b0, b1, t1, t0, mid);
            continue;
        }
        // Neighbouring sides keep separate vertices, but both compute the same normal on their
        // common edge, so the shading runs on without a crease.
        Vec3 n0 = RimNormal(i, n, h.x, h.z, 0), n1 = RimNormal(i + 1, n, h.x, h.z, 0);
        uint32_t ib0 = b.Vertex(b0, n0), ib1 = b.Vertex(b1, n1), it1 = b.Vertex(t1, n1),
                 it0 = b.Vertex(t0, n0);
        b.Triangle(ib0, ib1, it1, mid);
        b.Triangle(ib0, it1, it0, mid);
    }
    BuildCap(b, n, h.x, h.z, h.y, c, {0, 1, 0});
    BuildCap(b, n, h.x, h.z, -h.y, c, {0, -1, 0});
}

void BuildCone(Builder& b, Vec3 h, Vec3 c, int n, bool smooth) {
    Vec3 apex = c + Vec3{0, h.y, 0};
    // `h.y` is half the height, so this is 1 / height, floored against a flat cone.
    float slope = 1.0f / std::max(2 * h.y, 1e-6f);
    for (int i = 0; i < n; ++i) {
        Vec3 b0 = Rim(i, n, h.x, h.z, -h.y, c), b1 = Rim(i + 1, n, h.x, h.z, -h.y, c);
        // Tilts the hint upwards as the side leans. With h = (1,1,1) the slope is 0.5, so about 1
        // outwards goes with 0.5 up, which is the true normal direction of a round cone.
        Vec3 outward = (b0 + b1) * 0.5f - Vec3{c.x, b0.y, c.z} + Vec3{0, h.x * h.z * slope, 0};
        if (!smooth) {
            b.FlatTriangle(apex, b0, b1, outward);
            continue;
        }
        Vec3 n0 = RimNormal(i, n, h.x, h.z, slope), n1 = RimNormal(i + 1, n, h.x, h.z, slope);
        uint32_t i0 = b.Vertex(b0, n0), i1 = b.Vertex(b1, n1);
        // The apex has no normal of its own; each side takes the mean of its base corners.
        uint32_t ia = b.Vertex(apex, Normalize(n0) + Normalize(n1));
        b.Triangle(ia, i0, i1, outward);
    }
    BuildCap(b, n, h.x, h.z, -h.y, c, {0, -1, 0});
}

void BuildSphere(Builder& b, Vec3 h, Vec3 c, int n, bool smooth) {
    // Sixteen sectors give 8 rings; three would give 1, which is raised to 2 so that there is a
    // row of points between the poles.
    const int rings = std::max(2, n / 2);
    auto point = [&](int ring, int sector) {
        // Ring 0 is the top pole (+y) and ring `rings` the bottom one.
        float polar = PI * static_cast<float>(ring) / static_cast<float>(rings);
        float a = 2 * PI * static_cast<float>(sector % n) / static_cast<float>(n);
        Vec3 unit{std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a)};
        return unit;
    };
    auto place = [&](Vec3 unit) { return c + Scale(unit, h); };
    // The gradient of an ellipsoid: positions are multiplied by the half extents, normals divided
    // by them.
    auto normal = [&](Vec3 unit) {
        return Vec3{unit.x / std::max(h.x, 1e-6f), unit.y / std::max(h.y, 1e-6f),
                    unit.z / std::max(h.z, 1e-6f)};
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < n; ++s) {
            Vec3 u00 = point(r, s), u01 = point(r, s + 1), u10 = point(r + 1, s), u11 = point(r + 1, s + 1);
            // The four unit corners are summed, not averaged, as only the direction matters.
            Vec3 outward = place(u00 + u01 + u10 + u11) - c;
            if (!smooth) {
                // At the top pole u00 and u01 coincide, and at the bottom u10 and u11 do, so the
                // rows at the poles emit one triangle per sector instead of two. With 16 sectors
                // and 8 rings that makes 16 * (8 * 2 - 2) = 224 triangles.
                if (r > 0) b.FlatTriangle(place(u00), place(u01), place(u11), outward);
                if (r < rings - 1) b.FlatTriangle(place(u00), place(u11), place(u10), outward);
                continue;
            }
            uint32_t i00 = b.Vertex(place(u00), normal(u00)), i01 = b.Vertex(place(u01), normal(u01));
            uint32_t i10 = b.Vertex(place(u10), normal(u10)), i11 = b.Vertex(place(u11), normal(u11));
            if (r > 0) b.Triangle(i00, i01, i11, outward);
            if (r < rings - 1) b.Triangle(i00, i11, i10, outward);
        }
    }
}

// A ramp: full height at the back (-z), sloping down to nothing at the front (+z), across x.
void BuildWedge(Builder& b, Vec3 h, Vec3 c) {
    // The second letter is the side, l for -x and r for +x; the first is b for the bottom back, f
    // for the bottom front and t for the top back edge.
    Vec3 bl = c + Vec3{-h.x, -h.y, -h.z}, br = c + Vec3{h.x, -h.y, -h.z};
    Vec3 fl = c + Vec3{-h.x, -h.y, h.z}, fr = c + Vec3{h.x, -h.y, h.z};
    Vec3 tl = c + Vec3{-h.x, h.y, -h.z}, tr = c + Vec3{h.x, h.y, -h.z};
    b.FlatQuad(bl, br, fr, fl, {0, -1, 0});
    b.FlatQuad(bl, br, tr, tl, {0, 0, -1});
    // The slope runs along (0, -h.y, h.z), and (0, h.z, h.y) is at right angles to it, pointing up
    // and forward.
    b.FlatQuad(tl, tr, fr, fl, {0, h.z, h.y});
    b.FlatTriangle(bl, tl, fl, {-1, 0, 0});
    b.FlatTriangle(br, tr, fr, {1, 0, 0});
}

// Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one. The unit
// square from (0,0) by (1,0) and (1,1) sums to 2 and gives 1.
float SignedArea(std::span<const Vec2> p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Expects a counter-clockwise triangle. The tests are strict, so a point on an edge or equal to a
// corner does not count as inside and does not block an ear.
bool InsideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    auto side = [](Vec2 o, Vec2 u, Vec2 v) { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
    float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    return d1 > 0 && d2 > 0 && d3 > 0;
}

// Ear clipping of a counter-clockwise simple polygon; appends index triples into `points`.
void Triangulate(std::span<const Vec2> points, std::vector<uint32_t>& out) {
    std::vector<uint32_t> ring(points.size());
    for (uint32_t i = 0; i < ring.size(); ++i)
        ring[i] = i;
    size_t guard = 0;
    // Each pass clips one ear and removes one point; the last three points are left to the fan
    // below, so n points give n - 2 triangles.
    while (ring.size() > 3 && guard++ < points.size() * points.size()) {
        bool clipped = false;
        for (size_t i = 0; i < ring.size(); ++i) {
            uint32_t ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i],
                     ic = ring[(i + 1) % ring.size()];
            Vec2 a = points[ia], bb = points[ib], cc = points[ic];
            float cross = (bb.x - a.x) * (cc.y - a.y) - (bb.y - a.y) * (cc.x - a.x);
            // A reflex or straight corner cannot be an ear.
            if (cross <= 0) continue;
            bool empty = true;
            for (uint32_t j : ring)
                if (j != ia && j != ib && j != ic && InsideTriangle(points[j], a, bb, cc)) empty = false;
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            // Only the ear's tip leaves the ring. The search then starts afresh, because the
            // indices have moved and both neighbours have new corners.
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        // A polygon that crosses itself has no ear left; what remains is fanned.
        if (!clipped) break;
    }
    for (size_t i = 1; i + 1 < ring.size(); ++i)
        out.insert(out.end(), {ring[0], ring[i], ring[i + 1]});
}

// Takes the full size, not half: the profile is multiplied by it, so x = 0.5 with size.x = 4 lands
// at 2.
void BuildHull(Builder& b, Vec3 size, Vec3 c, std::span<const Vec2> profile, bool smooth) {
    if (profile.size() < 3) return;
    std::vector<Vec2> pts(profile.size());
    for (size_t i = 0; i < profile.size(); ++i)
        pts[i] = {profile[i].x * size.x, profile[i].y * size.y};
    float area = SignedArea(pts);
    if (std::fabs(area) < 1e-9f) return;
    // Judged after scaling, since a negative size would mirror the outline. Edge normals and ear
    // clipping both rely on counter-clockwise order.
    if (area < 0) std::reverse(pts.begin(), pts.end());
    const size_t n = pts.size();
    const float hz = size.z * 0.5f;
    auto at = [&](size_t i, float z) { return c + Vec3{pts[i % n].x, pts[i % n].y, z}; };
    // On a counter-clockwise outline the outside of edge (u, v) lies to its right.
    auto edgeNormal = [&](size_t i) {
        // An edge along (1,0) gives (0,-1): the bottom of a counter-clockwise outline faces down.
        Vec2 d = pts[(i + 1) % n] - pts[i];
        return Normalize(Vec3{d.y, -d.x, 0});
    };
    for (size_t i = 0; i < n; ++i) {
        Vec3 en = edgeNormal(i);
        Vec3 p0 = at(i, -hz), p1 = at(i + 1, -hz), p2 = at(i + 1, hz), p3 = at(i, hz);
        if (!smooth) {
            b.FlatQuad(p0, p1, p2, p3, en);
            continue;
        }
        // Each corner takes the sum of its two edges' normals, which Vertex normalizes. Adding n
        // before subtracting 1 keeps the unsigned index from wrapping below zero at i = 0.
        Vec3 n0 = edgeNormal((i + n - 1) % n) + en, n1 = en + edgeNormal((i + 1) % n);
        uint32_t i0 = b.Vertex(p0, n0), i1 = b.Vertex(p1, n1), i2 = b.Vertex(p2, n1), i3 = b.Vertex(p3, n0);
        b.Triangle(i0, i1, i2, en);
        b.Triangle(i0, i2, i3, en);
    }
    std::vector<uint32_t> tris;
    // The outline is cut once and used for both ends; `first` shifts the indices to each end's own
    // vertices, and Triangle reverses the winding for the -z end.
    Triangulate(pts, tris);
    for (float side : {-1.0f, 1.0f}) {
        Vec3 normal{0, 0, side};
        uint32_t first = static_cast<uint32_t>(b.out.vertices.size());
        for (size_t i = 0; i < n; ++i)
            b.Vertex(at(i, side * hz), normal);
        for (size_t t = 0; t + 2 < tris.size(); t += 3)
            b.Triangle(first + tris[t], first + tris[t + 1], first + tris[t + 2], normal);
    }
}

} // namespace

// The result only views the profile, so it must not outlive the storage behind it. Clamping here
// makes 64 and 100 segments equal geometry.
ShapeGeometry ShapeGeometry::Of(const Shape& shape) {
    ShapeGeometry g;
    g.kind = shape.kind;
    g.size = shape.size;
    g.offset = shape.offset;
    g.segments = std::clamp(shape.segments, 3, 64);
    g.smooth = shape.smooth;
    g.profile = shape.profile;
    return g;
}

void BuildShapeMesh(const ShapeGeometry& shape, MeshData& out) {
    out.Clear();
    Builder b(out);
    Vec3 h = shape.size * 0.5f;
    // Clamped again because callers may fill the geometry themselves; MeshCache, for one, passes 0
    // segments for boxes and wedges.
    int n = std::clamp(shape.segments, 3, 64);
    switch (shape.kind) {
    case ShapeKind::Box:
        BuildBox(b, h, shape.offset);
        break;
    case ShapeKind::Cylinder:
        BuildCylinder(b, h, shape.offset, n, shape.smooth);
        break;
    case ShapeKind::Cone:
        BuildCone(b, h, shape.offset, n, shape.smooth);
        break;
    case ShapeKind::Sphere:
        BuildSphere(b, h, shape.offset, n, shape.smooth);
        break;
    case ShapeKind::Wedge:
        BuildWedge(b, h, shape.offset);
        break;
    case ShapeKind::Hull:
        BuildHull(b, shape.size, shape.offset, shape.profile, shape.smooth);
        break;
    }
}

} // namespace qs::render
