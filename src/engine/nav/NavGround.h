#pragma once
// Walkable ground: a flat grid of square cells laid in the x-z plane at one height, each cell walkable
// or blocked. It is baked once from content (walkable areas shrunk, and obstacles grown, by the radius
// of the agents it is made for) and never changes, so queries are plain reads. Cells that reach each
// other share a region number, which tells an unreachable target at once, without a search.

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// A rectangle of the ground plane, from `min` to `max` in x and z.
struct NavRect {
    Vec2 min{};
    Vec2 max{};
};

// Something in the way: a rectangle, or a circle when `radius` is above zero.
struct NavObstacle {
    NavRect rect{};
    Vec2 centre{};
    float radius = 0;
};

// What a ground is baked from; content gives the same in JSON.
struct NavGroundDef {
    float cellSize = 0.5f;
    float height = 0;
    float agentRadius = 0.15f;
    int maxSearch = 20000;
    std::vector<NavRect> areas;
    std::vector<NavObstacle> obstacles;
};

class NavGround {
public:
    // The most cells a ground may have, which bounds its memory and the cost of a search.
    static constexpr int MAX_CELLS = 4 * 1024 * 1024;

    // Bakes the grid: the bounding box of the areas, cut into cells; a cell is walkable when its centre
    // lies at least `agentRadius` inside an area and no obstacle comes within `agentRadius` of it.
    // False with `error` set when the definition is unusable.
    bool Build(const NavGroundDef& def, std::string& error);

    // Ground-plane points are (x, z) of the ground's own frame, in a Vec2.
    struct Cell {
        int i = 0, j = 0; // column along x, row along z
    };

    float cellSize() const { return size; }
    // Height of the walking surface, in the ground's own frame.
    float height() const { return surfaceY; }
    // Radius the obstacles were grown by: agents of this radius pass anywhere the ground allows.
    float agentRadius() const { return bakeRadius; }
    // Most cells a path search may take before it gives up.
    int maxSearch() const { return searchLimit; }
    Vec2 origin() const { return corner; }
    int columns() const { return cols; }
    int rows() const { return rowCount; }
    int cellCount() const { return cols * rowCount; }
    int walkableCount() const { return walkableCells; }

    int Index(int i, int j) const { return j * cols + i; }
    Cell CellAt(int index) const { return {index % cols, index / cols}; }
    bool InBounds(int i, int j) const { return i >= 0 && j >= 0 && i < cols && j < rowCount; }
    bool Walkable(int i, int j) const { return InBounds(i, j) && walkable[Index(i, j)] != 0; }
    bool Walkable(int index) const { return walkable[index] != 0; }
    // Region of a walkable cell; -1 for a blocked one.
    int Region(int index) const { return region[index]; }
    // The cell holding a point; false when the point lies outside the grid.
    bool CellOf(Vec2 p, Cell& out) const;
    Vec2 CellCentre(int i, int j) const;
    bool IsWalkable(Vec2 p) const;
    // The point itself when it stands on a walkable cell, else the nearest point of a walkable cell no
    // further than one cell away; false when there is none. `cell` is the index of that cell.
    bool Snap(Vec2 p, Vec2& out, int& cell) const;
    // Whether the straight segment from `a` to `b` crosses walkable cells only. A segment through the
    // exact corner of four cells needs both side cells walkable, so it never slips between two blocked
    // cells that touch diagonally.
    bool LineClear(Vec2 a, Vec2 b) const;
    // Different for every bake of every ground in the process, so an answer kept for one bake is
    // never taken for another.
    uint64_t bakeId() const { return bake; }

private:
    void LabelRegions();

    float size = 0.5f;
    float surfaceY = 0;
    float bakeRadius = 0;
    int searchLimit = 20000;
    uint64_t bake = 0;
    Vec2 corner{};
    int cols = 0;
    int rowCount = 0;
    int walkableCells = 0;
    std::vector<uint8_t> walkable;
    std::vector<int32_t> region;
};

// Reads ground content (the format is in docs/nav.md). Returns false with `error` naming the fault when
// the data is malformed; `out` is then left unusable.
bool ParseNavGround(const nlohmann::json& json, NavGround& out, std::string& error);

enum class NavGroundStatus { Ok, Missing, Malformed };

struct NavGroundLoad {
    NavGroundStatus status = NavGroundStatus::Missing;
    std::shared_ptr<const NavGround> value;
    std::string error;
};

// Loads the ground at a resource path ("Nav/World_0"); a missing or malformed one is logged as an error.
NavGroundLoad LoadNavGround(std::string_view resourcePath);

} // namespace qs
