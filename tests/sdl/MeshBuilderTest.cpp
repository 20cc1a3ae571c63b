// Shapes into triangles: each mesh is a closed solid of the shape's size at its offset, every
// triangle faces out (the renderer culls the others), normals are unit length and agree with the
// faces, and flat and smooth shading differ only in their normals.

#include "platform/render/MeshBuilder.h"

#include <cmath>
#include <gtest/gtest.h>

using qs::ShapeKind;
using qs::Vec2;
using qs::Vec3;
using qs::render::BuildShapeMesh;
using qs::render::MeshData;
using qs::render::ShapeGeometry;

namespace {

// Volume enclosed by the triangles (divergence theorem); positive when they all face out.
float SignedVolume(const MeshData& m) {
    double v = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
             c = m.vertices[m.indices[i + 2]].position;
        v += qs::Dot(a, qs::Cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

// Area of a regular polygon of n sides inscribed in the unit circle.
float PolygonArea(int n) {
    return 0.5f * static_cast<float>(n) * std::sin(2 * qs::PI / static_cast<float>(n));
}

const std::vector<Vec2> BOAT = {{-0.5f, 0.5f}, {-0.4f, -0.2f}, {-0.2f, -0.5f},
                                {0.2f, -0.5f}, {0.4f, -0.2f},  {0.5f, 0.5f}};
// A U of a cargo hold: not convex, and given clockwise.
const std::vector<Vec2> HOLD = {{-0.5f, 0.5f}, {-0.3f, 0.5f}, {-0.3f, -0.3f}, {0.3f, -0.3f},
                                {0.3f, 0.5f},  {0.5f, 0.5f},  {0.5f, -0.5f},  {-0.5f, -0.5f}};

struct Case {
    const char* name;
    ShapeKind kind;
    Vec3 size;
    bool smooth;
    int segments;
    const std::vector<Vec2>* profile;
    float volume;            // of the solid with this size
    Vec3 min, max;           // bounds before the offset
    float tolerance = 1e-3f; // of the volume, relative
};

const Case CASES[] = {
    {"box", ShapeKind::Box, {2, 3, 4}, false, 16, nullptr, 24, {-1, -1.5f, -2}, {1, 1.5f, 2}},
    {"flat cylinder",
     ShapeKind::Cylinder,
     {2, 4, 2},
     false,
     12,
     nullptr,
     PolygonArea(12) * 4,
     {-1, -2, -1},
     {1, 2, 1}},
    {"smooth cylinder",
     ShapeKind::Cylinder,
     {2, 4, 2},
     true,
     12,
     nullptr,
     PolygonArea(12) * 4,
     {-1, -2, -1},
     {1, 2, 1}},
    {"oval cylinder",
     ShapeKind::Cylinder,
     {4, 1, 2},
     false,
     16,
     nullptr,
     PolygonArea(16) * 2,
     {-2, -0.5f, -1},
     {2, 0.5f, 1}},
    {"cone",
     ShapeKind::Cone,
     {2, 3, 2},
     false,
     8,
     nullptr,
     PolygonArea(8) * 3 / 3,
     {-1, -1.5f, -1},
     {1, 1.5f, 1}},
    {"smooth cone",
     ShapeKind::Cone,
     {2, 3, 2},
     true,
     8,
     nullptr,
     PolygonArea(8) * 3 / 3,
     {-1, -1.5f, -1},
     {1, 1.5f, 1}},
    {"sphere",
     ShapeKind::Sphere,
     {2, 3, 2},
     false,
     24,
     nullptr,
     4.0f / 3.0f * qs::PI * 1.5f,
     {-1, -1.5f, -1},
     {1, 1.5f, 1},
     0.04f},
    {"smooth sphere",
     ShapeKind::Sphere,
     {2, 3, 2},
     true,
     24,
     nullptr,
     4.0f / 3.0f * qs::PI * 1.5f,
     {-1, -1.5f, -1},
     {1, 1.5f, 1},
     0.04f},
    {"wedge", ShapeKind::Wedge, {2, 2, 4}, false, 16, nullptr, 8, {-1, -1, -2}, {1, 1, 2}},
    {"hull", ShapeKind::Hull, {6, 2, 20}, false, 16, &BOAT, 0, {-3, -1, -10}, {3, 1, 10}},
    {"smooth hull", ShapeKind::Hull, {6, 2, 20}, true, 16, &BOAT, 0, {-3, -1, -10}, {3, 1, 10}},
    {"open hold",
     ShapeKind::Hull,
     {1, 1, 1},
     false,
     16,
     &HOLD,
     1 - 0.6f * 0.8f,
     {-0.5f, -0.5f, -0.5f},
     {0.5f, 0.5f, 0.5f}},
};

float ProfileArea(const std::vector<Vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i)
        a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return std::fabs(a) * 0.5f;
}

TEST(MeshBuilder, ShapesAreClosedSolidsFacingOutOfTheirSizeAtTheirOffset) {
    const Vec3 offset{1, -2, 3};
    for (const Case& c : CASES) {
        ShapeGeometry g;
        g.kind = c.kind;
        g.size = c.size;
        g.offset = offset;
        g.smooth = c.smooth;
        g.segments = c.segments;
        if (c.profile) g.profile = *c.profile;
        MeshData m;
        BuildShapeMesh(g, m);
        ASSERT_FALSE(m.indices.empty()) << c.name;
        ASSERT_EQ(m.indices.size() % 3, 0u) << c.name;

        float volume = c.volume > 0 ? c.volume : ProfileArea(*c.profile) * c.size.x * c.size.y * c.size.z;
        // Moving a closed solid does not change its volume; an open one's would change.
        EXPECT_NEAR(SignedVolume(m), volume, volume * c.tolerance) << c.name;

        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const auto& v : m.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
            EXPECT_NEAR(qs::Length(v.normal), 1.0f, 1e-4f) << c.name;
        }
        EXPECT_TRUE(qs::NearlyEqual(lo, c.min + offset, 1e-4f)) << c.name;
        EXPECT_TRUE(qs::NearlyEqual(hi, c.max + offset, 1e-4f)) << c.name;

        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const auto &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                       &cc = m.vertices[m.indices[i + 2]];
            Vec3 face = qs::Cross(b.position - a.position, cc.position - a.position);
            for (const auto* v : {&a, &b, &cc})
                EXPECT_GT(qs::Dot(face, v->normal), 0)
                    << c.name << ": a vertex normal against its face, triangle " << i / 3;
        }
    }
}

TEST(MeshBuilder, FlatFacesHaveTheirOwnVerticesAndSmoothSidesShareNormals) {
    ShapeGeometry g;
    g.kind = ShapeKind::Cylinder;
    g.segments = 8;
    MeshData flat, smooth;
    BuildShapeMesh(g, flat);
    g.smooth = true;
    BuildShapeMesh(g, smooth);
    ASSERT_EQ(flat.vertices.size(), smooth.vertices.size());
    EXPECT_EQ(flat.indices, smooth.indices);
    // A flat side's four corners share one normal; a smooth side's left and right edges differ.
    EXPECT_EQ(flat.vertices[0].normal, flat.vertices[1].normal);
    EXPECT_FALSE(smooth.vertices[0].normal == smooth.vertices[1].normal);

    g = {};
    MeshData box;
    BuildShapeMesh(g, box);
    EXPECT_EQ(box.vertices.size(), 24u);
    EXPECT_EQ(box.indices.size(), 36u);
}

TEST(MeshBuilder, AHullWithoutAreaHasNoTriangles) {
    const std::vector<Vec2> line = {{0, 0}, {0.5f, 0.5f}, {1, 1}};
    const std::vector<Vec2> two = {{0, 0}, {1, 1}};
    for (const auto* profile : {&line, &two}) {
        ShapeGeometry g;
        g.kind = ShapeKind::Hull;
        g.profile = *profile;
        MeshData m;
        BuildShapeMesh(g, m);
        EXPECT_TRUE(m.indices.empty());
    }
}

} // namespace
