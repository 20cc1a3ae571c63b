/*
 * Shares GPU meshes between shapes in two layers: `entries` maps a shape's handle to an index in
 * `geometries`, where each slot counts its users. Get checks the shape's version and, when it is
 * new or changed, goes through Acquire, which finds an equal geometry by hash or builds one in
 * `scratch` and uploads it. Release frees a mesh with its last user and queues the slot for reuse,
 * and Sweep releases entries of destroyed or long undrawn shapes. Building and freeing call GL, so
 * its context must be current, also in the destructor.
 */
#include "platform/render/MeshCache.h"

#include "engine/scene/Object.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace qs::render {
namespace {

// The shifts of `h` make the order of the mixed values count, not just the values.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

uint64_t Bits(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

uint64_t HashOf(const ShapeGeometry& g) {
    uint64_t h = static_cast<uint64_t>(g.kind) + 1;
    for (float f : {g.size.x, g.size.y, g.size.z, g.offset.x, g.offset.y, g.offset.z})
        h = Mix(h, Bits(f));
    // Packs both fields without overlap: 16 segments give 32 when flat and 33 when smooth.
    h = Mix(h, static_cast<uint64_t>(g.segments) * 2 + (g.smooth ? 1 : 0));
    for (Vec2 p : g.profile)
        h = Mix(Mix(h, Bits(p.x)), Bits(p.y));
    return h;
}

// Slot in the high half, generation in the low one; slot 3, generation 7 gives 0x0000000300000007.
// Sweep takes the key apart the same way.
uint64_t KeyOf(const Shape& shape) {
    return (static_cast<uint64_t>(shape.Slot()) << 32) | shape.Generation();
}

// Needs at least one vertex, as the bounds start from the first; Acquire skips meshes without
// indices.
void Upload(const MeshData& data, GpuMesh& mesh) {
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ibo);
    // Bound before the rest because the vertex array records the index buffer binding and the
    // attribute layout set below.
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    // Only enabled and set to step per instance here; their pointers are left to the drawing pass.
    for (GLuint at = MeshCache::FIRST_INSTANCE_ATTRIBUTE; at <= MeshCache::LAST_INSTANCE_ATTRIBUTE; ++at) {
        glEnableVertexAttribArray(at);
        glVertexAttribDivisor(at, 1);
    }
    glBindVertexArray(0);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    Vec3 lo = data.vertices[0].position, hi = lo;
    for (const MeshVertex& v : data.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    mesh.lo = lo;
    mesh.hi = hi;
    mesh.centre = (lo + hi) * 0.5f;
    // Half the box's diagonal, so the sphere holds every vertex but is not the tightest: a 2 x 2 x
    // 2 box gives 1.732.
    mesh.radius = Length(hi - lo) * 0.5f;
}

void Free(GpuMesh& mesh) {
    if (mesh.vao != 0) glDeleteVertexArrays(1, &mesh.vao);
    if (mesh.vbo != 0) glDeleteBuffers(1, &mesh.vbo);
    if (mesh.ibo != 0) glDeleteBuffers(1, &mesh.ibo);
    // Zeroed names make a second Free harmless.
    mesh = {};
}

} // namespace

MeshCache::~MeshCache() {
    Clear();
}

// An equal hash does not prove equal geometry, so every field is compared; the profile sizes are
// checked before the loop indexes both.
bool MeshCache::Same(const Geometry& g, const ShapeGeometry& s) const {
    if (g.kind != s.kind || !(g.size == s.size) || !(g.offset == s.offset) || g.segments != s.segments ||
        g.smooth != s.smooth || g.profile.size() != s.profile.size())
        return false;
    for (size_t i = 0; i < g.profile.size(); ++i)
        if (!(g.profile[i] == s.profile[i])) return false;
    return true;
}

int MeshCache::Acquire(const Shape& shape) {
    ShapeGeometry g = ShapeGeometry::Of(shape);
    // Only hulls care about their profile.
    if (g.kind != ShapeKind::Hull) g.profile = {};
    // Boxes and wedges ignore these fields. Clearing them before hashing lets boxes with different
    // segment counts share a mesh.
    if (g.kind == ShapeKind::Box || g.kind == ShapeKind::Wedge) g.segments = 0, g.smooth = false;
    uint64_t hash = HashOf(g);
    if (auto it = byHash.find(hash);
        it != byHash.end() && Same(geometries[static_cast<size_t>(it->second)], g)) {
        ++geometries[static_cast<size_t>(it->second)].users;
        return it->second;
    }
    int index;
    if (!freeGeometries.empty()) {
        index = freeGeometries.back();
        freeGeometries.pop_back();
    } else {
        index = static_cast<int>(geometries.size());
        geometries.emplace_back();
    }
    // Entries hold indices, not references like this one, because `geometries` may move as it
    // grows.
    Geometry& geo = geometries[static_cast<size_t>(index)];
    geo.kind = g.kind;
    geo.size = g.size;
    geo.offset = g.offset;
    geo.segments = g.segments;
    geo.smooth = g.smooth;
    geo.profile.assign(g.profile.begin(), g.profile.end());
    geo.hash = hash;
    geo.users = 1;
    // False when a different geometry already owns this hash. The slot then works unshared, and
    // Release must leave the other's `byHash` entry alone.
    geo.shared = byHash.emplace(hash, index).second;
    BuildShapeMesh(g, scratch);
    ++builds;
    // A shape without triangles still keeps its slot with an empty mesh, so it is not rebuilt on
    // each draw.
    if (!scratch.indices.empty()) {
        Upload(scratch, geo.mesh);
        ++meshCount;
    }
    return index;
}

void MeshCache::Release(int index) {
    Geometry& geo = geometries[static_cast<size_t>(index)];
    if (--geo.users > 0) return;
    // Must come before Free, which zeroes `vao`.
    if (geo.mesh.vao != 0) --meshCount;
    Free(geo.mesh);
    if (geo.shared) byHash.erase(geo.hash);
    geo.shared = false;
    geo.profile.clear();
    freeGeometries.push_back(index);
}

GpuMesh MeshCache::Get(const Shape& shape, uint64_t frame) {
    // A new entry starts with geometry -1 and so falls through to Acquire; a changed version is
    // brought to the same state by releasing first.
    auto [it, added] = entries.try_emplace(KeyOf(shape));
    Entry& e = it->second;
    if (!added && e.version != shape.version) {
        Release(e.geometry);
        e.geometry = -1;
    }
    if (e.geometry < 0) {
        e.geometry = Acquire(shape);
        e.version = shape.version;
    }
    e.lastSeen = frame;
    return geometries[static_cast<size_t>(e.geometry)].mesh;
}

void MeshCache::Sweep(uint64_t frame) {
    // Runs at most once in 150 frames, so with a call each frame an undrawn mesh goes after 601 to
    // 750 frames.
    if (frame < lastSweep + IDLE_FRAMES / 4) return;
    lastSweep = frame;
    for (auto it = entries.begin(); it != entries.end();) {
        // The cast keeps the key's low half, the generation; a mismatch means the slot's object
        // has changed since.
        bool gone = Object::SlotGeneration(static_cast<uint32_t>(it->first >> 32)) !=
                    static_cast<uint32_t>(it->first);
        if (gone || it->second.lastSeen + IDLE_FRAMES < frame) {
            if (it->second.geometry >= 0) Release(it->second.geometry);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::Clear() {
    // Frees directly, without counting users down, since the entries that hold them go too.
    for (Geometry& g : geometries)
        Free(g.mesh);
    geometries.clear();
    freeGeometries.clear();
    byHash.clear();
    entries.clear();
    meshCount = 0;
}

} // namespace qs::render
