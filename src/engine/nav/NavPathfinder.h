#pragma once
// Shortest paths on a ground: A* over the cells (eight neighbours, no cutting of blocked corners), then
// string pulling, which keeps only the turns a straight line cannot skip. Every buffer is kept between
// searches and stamped instead of cleared, so a search allocates only while its buffers still grow to
// the largest ground and path seen. Agents go back and forth between the same points, so the last
// paths found are kept and a query asked again is answered from them.

#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace qs {

class NavGround;

enum class NavPathResult {
    Found,
    // The goal lies in a part of the ground that the start cannot reach.
    Unreachable,
    // The search took the ground's most cells (maxSearch) without reaching the goal.
    GaveUp,
};

class NavPathfinder {
public:
    // Finds a path between two walkable cells (`start` and `goal` are points inside `startCell` and
    // `goalCell`). On success `corners` holds the turns after the start and ends with `goal`.
    NavPathResult FindPath(const NavGround& ground, Vec2 start, int startCell, Vec2 goal, int goalCell,
                           std::vector<Vec2>& corners);
    // Cells taken off the open list by the last search (0 when a straight line sufficed).
    int lastExpansions() const { return expansions; }

private:
    struct OpenEntry {
        float f;
        int32_t cell;
    };

    // A path found, with the query that found it. Points are matched bit for bit.
    struct KeptPath {
        const NavGround* ground = nullptr;
        uint64_t bake = 0;
        Vec2 start, goal;
        int startCell = -1, goalCell = -1;
        int expansions = 0;
        std::vector<Vec2> corners;
    };
    static constexpr size_t KEPT_PATHS = 32;

    KeptPath* Kept(const NavGround& ground, Vec2 start, int startCell, Vec2 goal, int goalCell);
    void Keep(const NavGround& ground, Vec2 start, int startCell, Vec2 goal, int goalCell,
              const std::vector<Vec2>& corners);
    bool Search(const NavGround& ground, int startCell, int goalCell);
    void Smooth(const NavGround& ground, Vec2 start, Vec2 goal, std::vector<Vec2>& corners);

    std::vector<float> gCost;
    std::vector<int32_t> parent;
    // A cell's entries are valid for the current search when its stamp is 2 * searchId (open) or
    // 2 * searchId + 1 (closed).
    std::vector<uint32_t> stamp;
    uint32_t searchId = 0;
    std::vector<OpenEntry> open;
    std::vector<int32_t> cells;
    std::vector<Vec2> points;
    int expansions = 0;
    std::array<KeptPath, KEPT_PATHS> kept;
    // The slot the next path found replaces: the oldest.
    size_t nextKept = 0;
};

} // namespace qs
