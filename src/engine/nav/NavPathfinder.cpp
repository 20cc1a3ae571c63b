#include "engine/nav/NavPathfinder.h"

#include "engine/nav/NavGround.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace qs {
namespace {

constexpr float SQRT2 = 1.41421356f;
// Weighs the estimate a little over the true distance, which breaks ties towards the goal and spares
// most of the cells a plain estimate would open on open ground, at a cost of at most 0.1% in length.
constexpr float HEURISTIC_WEIGHT = 1.001f;

bool Same(Vec2 a, Vec2 b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y);
}

float Octile(NavGround::Cell a, NavGround::Cell b) {
    float dx = static_cast<float>(std::abs(a.i - b.i));
    float dz = static_cast<float>(std::abs(a.j - b.j));
    return std::max(dx, dz) + (SQRT2 - 1.0f) * std::min(dx, dz);
}

} // namespace

NavPathResult NavPathfinder::FindPath(const NavGround& ground, Vec2 start, int startCell, Vec2 goal,
                                      int goalCell, std::vector<Vec2>& corners) {
    corners.clear();
    expansions = 0;
    if (ground.Region(startCell) != ground.Region(goalCell)) return NavPathResult::Unreachable;
    if (ground.LineClear(start, goal)) {
        corners.push_back(goal);
        return NavPathResult::Found;
    }
    if (KeptPath* k = Kept(ground, start, startCell, goal, goalCell)) {
        corners.assign(k->corners.begin(), k->corners.end());
        expansions = k->expansions;
        return NavPathResult::Found;
    }
    if (!Search(ground, startCell, goalCell)) return NavPathResult::GaveUp;
    Smooth(ground, start, goal, corners);
    Keep(ground, start, startCell, goal, goalCell, corners);
    return NavPathResult::Found;
}

NavPathfinder::KeptPath* NavPathfinder::Kept(const NavGround& ground, Vec2 start, int startCell, Vec2 goal,
                                             int goalCell) {
    for (KeptPath& k : kept)
        if (k.ground == &ground && k.bake == ground.bakeId() && k.startCell == startCell &&
            k.goalCell == goalCell && Same(k.start, start) && Same(k.goal, goal))
            return &k;
    return nullptr;
}

void NavPathfinder::Keep(const NavGround& ground, Vec2 start, int startCell, Vec2 goal, int goalCell,
                         const std::vector<Vec2>& corners) {
    KeptPath& k = kept[nextKept];
    nextKept = (nextKept + 1) % KEPT_PATHS;
    k.ground = &ground;
    k.bake = ground.bakeId();
    k.start = start;
    k.goal = goal;
    k.startCell = startCell;
    k.goalCell = goalCell;
    k.expansions = expansions;
    // Room for a long path at once, so that steady play's paths seldom make a kept one grow.
    if (k.corners.capacity() == 0) k.corners.reserve(32);
    k.corners.assign(corners.begin(), corners.end());
}

bool NavPathfinder::Search(const NavGround& ground, int startCell, int goalCell) {
    size_t n = static_cast<size_t>(ground.cellCount());
    if (stamp.size() < n) {
        gCost.resize(n);
        parent.resize(n);
        stamp.assign(n, 0);
        searchId = 0;
    }
    if (searchId >= 0x7FFFFFFEu) {
        std::fill(stamp.begin(), stamp.end(), 0u);
        searchId = 0;
    }
    ++searchId;
    const uint32_t openMark = searchId * 2, closedMark = openMark + 1;
    const NavGround::Cell goal = ground.CellAt(goalCell);
    const float cs = ground.cellSize();
    // The open list is a heap with the lowest estimate on top.
    auto later = [](const OpenEntry& a, const OpenEntry& b) { return a.f > b.f; };

    open.clear();
    gCost[startCell] = 0;
    parent[startCell] = -1;
    stamp[startCell] = openMark;
    open.push_back({Octile(ground.CellAt(startCell), goal) * cs * HEURISTIC_WEIGHT, startCell});

    static constexpr int DI[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    static constexpr int DJ[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), later);
        int32_t c = open.back().cell;
        open.pop_back();
        // A cell may sit in the heap more than once; only its first, cheapest pop counts.
        if (stamp[c] == closedMark) continue;
        stamp[c] = closedMark;
        if (c == goalCell) {
            cells.clear();
            for (int32_t k = c; k >= 0; k = parent[k])
                cells.push_back(k);
            std::reverse(cells.begin(), cells.end());
            return true;
        }
        if (expansions == ground.maxSearch()) return false;
        ++expansions;
        NavGround::Cell cc = ground.CellAt(c);
        for (int k = 0; k < 8; ++k) {
            int ni = cc.i + DI[k], nj = cc.j + DJ[k];
            if (!ground.Walkable(ni, nj)) continue;
            bool diagonal = k >= 4;
            if (diagonal && (!ground.Walkable(cc.i + DI[k], cc.j) || !ground.Walkable(cc.i, cc.j + DJ[k])))
                continue;
            int32_t nIndex = ground.Index(ni, nj);
            if (stamp[nIndex] == closedMark) continue;
            float g = gCost[c] + (diagonal ? SQRT2 : 1.0f) * cs;
            if (stamp[nIndex] == openMark && g >= gCost[nIndex]) continue;
            stamp[nIndex] = openMark;
            gCost[nIndex] = g;
            parent[nIndex] = c;
            open.push_back({g + Octile({ni, nj}, goal) * cs * HEURISTIC_WEIGHT, nIndex});
            std::push_heap(open.begin(), open.end(), later);
        }
    }
    return false;
}

void NavPathfinder::Smooth(const NavGround& ground, Vec2 start, Vec2 goal, std::vector<Vec2>& corners) {
    // The walk through the cell centres, from the start point to the goal point.
    points.clear();
    points.push_back(start);
    for (size_t k = 1; k + 1 < cells.size(); ++k) {
        NavGround::Cell c = ground.CellAt(cells[k]);
        points.push_back(ground.CellCentre(c.i, c.j));
    }
    points.push_back(goal);

    // From each kept turn, skip ahead while the next point is still in plain sight.
    Vec2 anchor = start;
    for (size_t k = 1; k + 1 < points.size(); ++k) {
        if (ground.LineClear(anchor, points[k + 1])) continue;
        corners.push_back(points[k]);
        anchor = points[k];
    }
    corners.push_back(goal);

    // Sight is not monotonic along the walk: a later turn may see past one that an earlier point could
    // not, so a second pass drops every turn its neighbours see past.
    size_t kept = 0;
    Vec2 previous = start;
    for (size_t k = 0; k + 1 < corners.size(); ++k) {
        if (ground.LineClear(previous, corners[k + 1])) continue;
        corners[kept++] = corners[k];
        previous = corners[k];
    }
    corners[kept++] = corners.back();
    corners.resize(kept);

    // A turn sits at a cell centre; the corner of its cell nearest the obstacle cuts the way shorter, as
    // long as both legs stay clear.
    const float cs = ground.cellSize(), inset = cs * 1e-3f;
    previous = start;
    for (size_t k = 0; k + 1 < corners.size(); ++k) {
        NavGround::Cell c;
        if (!ground.CellOf(corners[k], c)) continue;
        Vec2 next = corners[k + 1];
        Vec2 best = corners[k];
        float bestLength = Distance(previous, best) + Distance(best, next);
        for (int corner = 0; corner < 4; ++corner) {
            Vec2 q{ground.origin().x + (c.i + (corner & 1)) * cs + ((corner & 1) ? -inset : inset),
                   ground.origin().y + (c.j + (corner >> 1)) * cs + ((corner >> 1) ? -inset : inset)};
            float length = Distance(previous, q) + Distance(q, next);
            if (length < bestLength && ground.LineClear(previous, q) && ground.LineClear(q, next)) {
                best = q;
                bestLength = length;
            }
        }
        corners[k] = best;
        previous = best;
    }
}

} // namespace qs
