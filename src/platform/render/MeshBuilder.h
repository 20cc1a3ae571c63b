#pragma once
// Turns a Shape's description into triangles: positions and normals in its object's local space
// (its offset applied), indexed. Flat shading gives each face its own vertices and face normal;
// smooth shading shares normals round curved sides while caps and sharp edges stay flat. Every
// triangle winds so that cross(b - a, c - a) points out of the solid, the renderer's front face.
// This part needs no GL, so tests check the geometry directly.

#include "engine/core/Math.h"
#include "engine/visual/Shape.h"

#include <cstdint>
#include <span>
#include <vector>

namespace qs::render {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

// What a mesh depends on; two shapes with equal geometry share one mesh.
struct ShapeGeometry {
    ShapeKind kind = ShapeKind::Box;
    Vec3 size{1, 1, 1};
    Vec3 offset{};
    int segments = 16;
    bool smooth = false;
    std::span<const Vec2> profile;

    static ShapeGeometry Of(const Shape& shape);
};

// Fills `out` (cleared first). A hull whose profile has fewer than three points, or encloses no
// area, gives no triangles.
void BuildShapeMesh(const ShapeGeometry& shape, MeshData& out);

} // namespace qs::render
