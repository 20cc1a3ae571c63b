#pragma once
// GPU meshes of the scene's shapes. A shape's mesh is built the first time it is drawn and again
// only when its `version` changes; shapes of equal geometry (every container of a stack, say) share
// one mesh, drawn for all of them at once. Entries are keyed by the component's handle, so a destroyed
// shape's slot never reaches a new one's mesh, and meshes nobody drew for a while are freed.

#include "platform/render/Gl.h"
#include "platform/render/MeshBuilder.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qs::render {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
    // A sphere round the mesh in its object's space, for culling.
    Vec3 centre;
    float radius = 0;
    // Its lowest and highest corners in that space.
    Vec3 lo, hi;
};

class MeshCache {
public:
    // Mesh arrays hold positions at location 0 and normals at 1; locations from 2 to 9 advance once per
    // instance, and the drawing pass points them at its instance data before each draw.
    static constexpr GLuint FIRST_INSTANCE_ATTRIBUTE = 2;
    static constexpr GLuint LAST_INSTANCE_ATTRIBUTE = 9;

    // Frames a mesh may go undrawn before it is freed.
    static constexpr uint64_t IDLE_FRAMES = 600;

    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The shape's mesh, built when needed; one without a `vao` when the shape has no triangles.
    GpuMesh Get(const Shape& shape, uint64_t frame);
    // Frees the meshes of shapes not drawn for IDLE_FRAMES; cheap between sweeps.
    void Sweep(uint64_t frame);
    void Clear();

    size_t MeshCount() const { return meshCount; }
    // Meshes built so far (tests and benchmarks watch it stay put in steady play).
    uint64_t BuildCount() const { return builds; }

private:
    struct Entry {
        uint32_t version = 0;
        uint64_t lastSeen = 0;
        int geometry = -1;
    };
    struct Geometry {
        ShapeKind kind = ShapeKind::Box;
        Vec3 size, offset;
        int segments = 0;
        bool smooth = false;
        std::vector<Vec2> profile;
        uint64_t hash = 0;
        bool shared = false;
        int users = 0;
        GpuMesh mesh;
    };
    int Acquire(const Shape& shape);
    void Release(int geometry);
    bool Same(const Geometry& g, const ShapeGeometry& s) const;

    std::unordered_map<uint64_t, Entry> entries;
    std::vector<Geometry> geometries;
    std::vector<int> freeGeometries;
    std::unordered_map<uint64_t, int> byHash;
    MeshData scratch;
    size_t meshCount = 0;
    uint64_t builds = 0;
    uint64_t lastSweep = 0;
};

} // namespace qs::render
