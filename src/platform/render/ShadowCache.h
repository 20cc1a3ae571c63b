#pragma once
// Which of the sun's shadow casters are drawn into the shadow map each frame, and which come from a
// map of their own kept from an earlier frame. Most of a port stands still (the ground's props, the
// buildings, the quay, cranes between moves, containers on a waiting ship): casters that have kept
// their place for SETTLE_FRAMES are drawn once into the still map, which stays good while every one
// of them is still there, in the same place with the same mesh, and the sun's fit is the same. Each
// frame the moving casters are drawn over a copy of it. Depth keeps the nearest of what is drawn
// whatever the order, so the map is the very one that drawing every caster would give.
//
// No GL here: the pass hands over each frame's casters and reads back what to draw where. Lists keep
// their capacity, so a steady frame allocates nothing.

#include "platform/render/Mat4.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qs::render {

class ShadowCache {
public:
    // Frames a caster keeps its place before it goes into the still map: a crane that stops for a
    // moment between moves does not make the map drawn again when it starts.
    static constexpr uint64_t SETTLE_FRAMES = 30;
    // Settled casters left out of a good still map that make it worth drawing again (or half of those
    // drawn each frame, in a small scene).
    static constexpr size_t REBUILD_SETTLED = 64;

    enum class Use : uint8_t { Still, Moving };

    ShadowCache();
    // Starts a frame's casters, seen through the sun's `fit`.
    void Begin(const Mat4& fit, uint64_t frame);
    // A caster: `key` names it from frame to frame (its shape), `mesh` its geometry.
    void Add(const void* key, const Mat4& model, uint64_t mesh);
    // Decides this frame's uses; returns true when the still map is to be drawn again, from the casters
    // whose Use is Still.
    bool Finish();
    // The use of the i-th caster added since Begin.
    Use UseOf(size_t i) const { return uses[i]; }
    size_t MovingCount() const { return moving; }
    // Whether the still map holds anything (after Finish).
    bool HasStill() const { return !still.empty(); }
    // Forgets the still map, so the next Finish draws it again (the map's texture was lost).
    void Invalidate();

private:
    struct Caster {
        const void* key;
        Mat4 model;
        uint64_t mesh;
        // The first frame of its current place.
        uint64_t since;
        // Its place in the order of Add.
        size_t index;
    };
    static bool SamePlace(const Caster& a, const Caster& b);
    static bool ByKey(const Caster& a, const Caster& b) { return a.key < b.key; }

    // Last frame's casters and this frame's, by key.
    std::vector<Caster> known;
    std::vector<Caster> current;
    // What the still map holds, by key.
    std::vector<Caster> still;
    std::vector<Use> uses;
    Mat4 fit;
    Mat4 stillFit;
    uint64_t frame = 0;
    size_t moving = 0;
    bool stillValid = false;
    // This frame's fit is last frame's.
    bool fitSteady = false;
};

} // namespace qs::render
