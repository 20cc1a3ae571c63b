/*
 * Turns a JSON description into a grid of walkable cells and answers questions about it. Parsing
 * fills a NavGroundDef and checks it; Build then sizes the grid to the bounds of all areas, opens
 * cells inside the areas, closes those that obstacles reach, and numbers the connected regions.
 * That order matters, since each stage reads the result of the one before. The queries after that
 * map points to cells, snap points and test straight lines without changing the grid. A Vec2 here
 * holds world x and z, so its y is z.
 */
#include "engine/nav/NavGround.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <spdlog/fmt/fmt.h>

namespace qs {
namespace {

// Slack for points that sit on a cell edge, in cells.
constexpr float EDGE_EPS = 1e-4f;

// Returns false so that a check can set the message and leave in one statement.
bool Fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

// An unknown key is an error, so a misspelt optional field cannot silently leave its default in
// force.
bool CheckKeys(const nlohmann::json& j, std::initializer_list<const char*> known, const std::string& where,
               std::string& error) {
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        bool ok = std::any_of(known.begin(), known.end(), [&](const char* k) { return key == k; });
        if (!ok) return Fail(error, fmt::format("{}unknown field \"{}\"", where, key));
    }
    return true;
}

bool ReadPoint(const nlohmann::json& j, const char* key, Vec2& out, const std::string& where,
               std::string& error) {
    auto it = j.find(key);
    // The types are tested before get, which throws on a value that is not a number.
    if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return Fail(error, fmt::format("{}\"{}\" must be an array of two numbers [x, z]", where, key));
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return true;
}

bool ReadRect(const nlohmann::json& j, NavRect& out, const std::string& where, std::string& error) {
    if (!ReadPoint(j, "min", out.min, where, error) || !ReadPoint(j, "max", out.max, where, error))
        return false;
    // Equal sides fail too, so a rectangle always has some area.
    if (!(out.min.x < out.max.x && out.min.y < out.max.y))
        return Fail(error, fmt::format("{}\"min\" must be below \"max\" in x and in z", where));
    return true;
}

// A missing field succeeds and leaves `out` at its default; both limits are allowed values.
bool ReadNumber(const nlohmann::json& j, const char* key, float& out, float min, float max, const char* rule,
                std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number() || !(it->get<float>() >= min && it->get<float>() <= max))
        return Fail(error, fmt::format("\"{}\" must be {}", key, rule));
    out = it->get<float>();
    return true;
}

bool ParseDef(const nlohmann::json& j, NavGroundDef& def, std::string& error) {
    if (!j.is_object()) return Fail(error, "the ground must be a JSON object");
    if (!CheckKeys(j, {"cellSize", "height", "agentRadius", "maxSearch", "areas", "obstacles"}, "", error))
        return false;
    constexpr float BIG = 1e6f;
    if (!ReadNumber(j, "cellSize", def.cellSize, 0.05f, 100.0f, "a number from 0.05 to 100", error) ||
        !ReadNumber(j, "height", def.height, -BIG, BIG, "a number", error) ||
        !ReadNumber(j, "agentRadius", def.agentRadius, 0.0f, 100.0f, "a number from 0 to 100", error))
        return false;
    if (auto it = j.find("maxSearch"); it != j.end()) {
        // Read as long long, so that a value too big for int is refused before it is narrowed.
        if (!it->is_number_integer() || it->get<long long>() < 1 ||
            it->get<long long>() > NavGround::MAX_CELLS)
            return Fail(error,
                        fmt::format("\"maxSearch\" must be an integer from 1 to {}", NavGround::MAX_CELLS));
        def.maxSearch = it->get<int>();
    }

    auto areas = j.find("areas");
    if (areas == j.end() || !areas->is_array() || areas->empty())
        return Fail(error, "\"areas\" must be a non-empty array of rectangles");
    for (size_t i = 0; i < areas->size(); ++i) {
        const auto& a = (*areas)[i];
        std::string where = fmt::format("areas[{}]: ", i);
        if (!a.is_object()) return Fail(error, where + "an area must be an object");
        if (!CheckKeys(a, {"min", "max"}, where, error)) return false;
        NavRect r;
        if (!ReadRect(a, r, where, error)) return false;
        def.areas.push_back(r);
    }

    auto obstacles = j.find("obstacles");
    if (obstacles == j.end()) return true;
    if (!obstacles->is_array()) return Fail(error, "\"obstacles\" must be an array");
    for (size_t i = 0; i < obstacles->size(); ++i) {
        const auto& o = (*obstacles)[i];
        std::string where = fmt::format("obstacles[{}]: ", i);
        if (!o.is_object()) return Fail(error, where + "an obstacle must be an object");
        NavObstacle ob;
        // Either key makes it a circle, and CheckKeys then refuses a "min" or "max" mixed in.
        if (o.contains("centre") || o.contains("radius")) {
            if (!CheckKeys(o, {"centre", "radius"}, where, error) ||
                !ReadPoint(o, "centre", ob.centre, where, error))
                return false;
            auto r = o.find("radius");
            // Build tells circles from rectangles by a radius above 0, so a zero radius must not
            // get through.
            if (r == o.end() || !r->is_number() || !(r->get<float>() > 0))
                return Fail(error, where + "\"radius\" must be a number above 0");
            ob.radius = r->get<float>();
        } else {
            if (!CheckKeys(o, {"min", "max"}, where, error)) return false;
            // With just one of the two present, ReadRect names the one that is missing.
            if (!o.contains("min") && !o.contains("max"))
                return Fail(error,
                            where + "an obstacle needs \"min\" and \"max\", or \"centre\" and \"radius\"");
            if (!ReadRect(o, ob.rect, where, error)) return false;
        }
        def.obstacles.push_back(ob);
    }
    return true;
}

// Distance from a point to a rectangle (zero inside it).
float DistanceToRect(Vec2 p, Vec2 lo, Vec2 hi) {
    // At most one of the outer terms is positive. For x = 5 and a rectangle from 1 to 3 they are
    // -4 and 2, so dx is 2.
    float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
    float dz = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

bool NavGround::Build(const NavGroundDef& def, std::string& error) {
    static uint64_t bakes = 0;
    // Every call takes a new number, a failing one too, so no two builds share one.
    bake = ++bakes;
    if (def.areas.empty()) return Fail(error, "\"areas\" must be a non-empty array of rectangles");
    if (!(def.cellSize > 0) || !(def.agentRadius >= 0) || def.maxSearch < 1)
        return Fail(error,
                    "the cell size must be above 0, the radius 0 or more and the search limit 1 or more");
    Vec2 lo = def.areas[0].min, hi = def.areas[0].max;
    for (const NavRect& a : def.areas) {
        lo = {std::min(lo.x, a.min.x), std::min(lo.y, a.min.y)};
        hi = {std::max(hi.x, a.max.x), std::max(hi.y, a.max.y)};
    }
    // The slack absorbs rounding: a ratio that comes out as 30.00001 gives 30 columns instead of
    // 31. The counts stay in double until the limit is checked, so a huge area cannot overflow an
    // int.
    double c = std::ceil((hi.x - lo.x) / def.cellSize - EDGE_EPS);
    double r = std::ceil((hi.y - lo.y) / def.cellSize - EDGE_EPS);
    if (c * r > MAX_CELLS)
        return Fail(error, fmt::format("the grid would have {} cells, more than {}; use larger cells",
                                       static_cast<long long>(c * r), MAX_CELLS));
    // The failures above leave the previous grid in place; the one below, for no walkable cell,
    // comes after it has been replaced.
    size = def.cellSize;
    surfaceY = def.height;
    bakeRadius = def.agentRadius;
    searchLimit = def.maxSearch;
    corner = lo;
    // An area thinner than the slack would round to no columns at all, so at least one is kept.
    cols = std::max(1, static_cast<int>(c));
    rowCount = std::max(1, static_cast<int>(r));
    walkable.assign(static_cast<size_t>(cols) * rowCount, 0);

    float rad = bakeRadius;
    // The centre of cell i lies at origin + (i + 0.5) * size, hence the 0.5. With size 1, an area
    // from 0 to 10 and radius 0.6, the first centre at or above 0.6 is in cell 1 and the last at
    // or below 9.4 is in cell 8.
    auto firstCentreAtOrAbove = [&](float v, float origin) {
        return static_cast<int>(std::ceil((v - origin) / size - 0.5f - EDGE_EPS));
    };
    auto lastCentreAtOrBelow = [&](float v, float origin) {
        return static_cast<int>(std::floor((v - origin) / size - 0.5f + EDGE_EPS));
    };
    // Each area shrinks by the radius on its own, so areas that merely touch can end up apart.
    // With size 1 and radius 0.6, areas 0 to 10 and 10 to 20 open cells 1 to 8 and 11 to 18; they
    // must overlap to join.
    for (const NavRect& a : def.areas) {
        int i0 = std::max(0, firstCentreAtOrAbove(a.min.x + rad, corner.x));
        int i1 = std::min(cols - 1, lastCentreAtOrBelow(a.max.x - rad, corner.x));
        int j0 = std::max(0, firstCentreAtOrAbove(a.min.y + rad, corner.y));
        int j1 = std::min(rowCount - 1, lastCentreAtOrBelow(a.max.y - rad, corner.y));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i)
                walkable[Index(i, j)] = 1;
    }
    // Obstacles come after all areas, so they win wherever the two overlap. One that lies wholly
    // off the grid gives an empty range and changes nothing.
    for (const NavObstacle& o : def.obstacles) {
        // Cells within reach of the obstacle grown by the radius; each is then tested exactly.
        Vec2 olo = o.radius > 0 ? Vec2{o.centre.x - o.radius, o.centre.y - o.radius} : o.rect.min;
        Vec2 ohi = o.radius > 0 ? Vec2{o.centre.x + o.radius, o.centre.y + o.radius} : o.rect.max;
        int i0 = std::max(0, static_cast<int>(std::floor((olo.x - rad - corner.x) / size)));
        int i1 = std::min(cols - 1, static_cast<int>(std::floor((ohi.x + rad - corner.x) / size)));
        int j0 = std::max(0, static_cast<int>(std::floor((olo.y - rad - corner.y) / size)));
        int j1 = std::min(rowCount - 1, static_cast<int>(std::floor((ohi.y + rad - corner.y) / size)));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                Vec2 cellLo{corner.x + i * size, corner.y + j * size};
                Vec2 cellHi{cellLo.x + size, cellLo.y + size};
                bool hit;
                if (o.radius > 0) {
                    // The whole cell is tested, not its centre: it closes if any part is nearer
                    // than the two radii together, while one that just touches stays open.
                    hit = DistanceToRect(o.centre, cellLo, cellHi) < o.radius + rad;
                } else {
                    // The rectangle grows with square corners, so near a corner it closes slightly
                    // more than a round agent would need.
                    hit = cellHi.x > o.rect.min.x - rad && cellLo.x < o.rect.max.x + rad &&
                          cellHi.y > o.rect.min.y - rad && cellLo.y < o.rect.max.y + rad;
                }
                if (hit) walkable[Index(i, j)] = 0;
            }
    }
    walkableCells = static_cast<int>(std::count(walkable.begin(), walkable.end(), uint8_t{1}));
    if (walkableCells == 0)
        return Fail(error,
                    "no cell is walkable: the areas are too small for the agent radius, or all covered");
    LabelRegions();
    return true;
}

// Runs of walkable cells, row by row: a run joins every run of the row below that shares a column
// with it, and each joined set keeps its first run as its root. Numbering the roots in the order of
// their runs numbers the regions by their first cell in row order, as a flood fill from each cell in
// turn does, for a few steps a cell instead of a queue and four neighbours.
void NavGround::LabelRegions() {
    // Blocked cells keep -1, which the joining below reads as no run.
    region.assign(walkable.size(), -1);
    std::vector<int32_t> root;
    // Each hop points the entry at its grandparent, which shortens later searches.
    auto find = [&root](int32_t r) {
        while (root[r] != r) r = root[r] = root[root[r]];
        return r;
    };
    // Example: row 0 is open at columns 0 and 2, row 1 at 0 to 2. Row 0 gives runs 0 and 1; run 2
    // in row 1 meets run 0 at column 0 and run 1 at column 2, so both 1 and 2 end under root 0 and
    // the region number is 0.
    for (int j = 0; j < rowCount; ++j) {
        const int row = j * cols;
        for (int i = 0; i < cols;) {
            if (!walkable[row + i]) {
                ++i;
                continue;
            }
            const auto run = static_cast<int32_t>(root.size());
            root.push_back(run);
            int32_t joined = -1;
            for (; i < cols && walkable[row + i]; ++i) {
                region[row + i] = run;
                const int32_t below = j > 0 ? region[row - cols + i] : -1;
                // Neighbouring columns often share the same run below, which needs joining just
                // once.
                if (below < 0 || below == joined) continue;
                joined = below;
                const int32_t a = find(below), b = find(run);
                // The lower run becomes the root; the numbering pass relies on a root having its
                // number before its members ask for it.
                if (a != b) root[std::max(a, b)] = std::min(a, b);
            }
        }
    }
    // Roots come before the runs they hold, so one pass in run order finds each run's number.
    std::vector<int32_t> number(root.size());
    int32_t next = 0;
    for (size_t r = 0; r < root.size(); ++r) {
        const int32_t top = find(static_cast<int32_t>(r));
        number[r] = top == static_cast<int32_t>(r) ? next++ : number[top];
    }
    for (int32_t& cell : region)
        if (cell >= 0) cell = number[cell];
}

bool NavGround::CellOf(Vec2 p, Cell& out) const {
    float u = (p.x - corner.x) / size, v = (p.y - corner.y) / size;
    // Tested before the cast, which cuts towards zero and would turn -0.3 into cell 0. The upper
    // edges are excluded, so a point on the far border has no cell. The negated form refuses NaN
    // as well.
    if (!(u >= 0 && v >= 0 && u < cols && v < rowCount)) return false;
    out = {static_cast<int>(u), static_cast<int>(v)};
    return true;
}

Vec2 NavGround::CellCentre(int i, int j) const {
    return {corner.x + (i + 0.5f) * size, corner.y + (j + 0.5f) * size};
}

bool NavGround::IsWalkable(Vec2 p) const {
    Cell c;
    return CellOf(p, c) && Walkable(c.i, c.j);
}

// A point on a walkable cell comes back unchanged. Otherwise the nearest point of the walkable
// cells around it is taken, if it is within one cell size; on failure `out` and `cell` are not
// written.
bool NavGround::Snap(Vec2 p, Vec2& out, int& cell) const {
    Cell c;
    if (CellOf(p, c) && Walkable(c.i, c.j)) {
        out = p;
        cell = Index(c.i, c.j);
        return true;
    }
    // Floor keeps points below the origin apart from cell 0. With size 1 and the corner at 0, x =
    // -0.4 gives column -1, and the scan still reaches column 0, where the point snaps to x =
    // 0.001.
    int ci = static_cast<int>(std::floor((p.x - corner.x) / size));
    int cj = static_cast<int>(std::floor((p.y - corner.y) / size));
    float best = size;
    bool found = false;
    // A point just inside the cell, so that reading it back finds the same cell.
    float inset = size * 1e-3f;
    for (int j = cj - 1; j <= cj + 1; ++j)
        for (int i = ci - 1; i <= ci + 1; ++i) {
            if (!Walkable(i, j)) continue;
            Vec2 lo{corner.x + i * size + inset, corner.y + j * size + inset};
            Vec2 hi{corner.x + (i + 1) * size - inset, corner.y + (j + 1) * size - inset};
            Vec2 q{Clamp(p.x, lo.x, hi.x), Clamp(p.y, lo.y, hi.y)};
            float d = Distance(p, q);
            // On a tie the cell scanned later wins, so the result depends on the loop order.
            if (d <= best) {
                best = d;
                out = q;
                cell = Index(i, j);
                found = true;
            }
        }
    return found;
}

// Steps from cell to cell along the segment, with t running from 0 at `a` to 1 at `b`. tMax is the
// t of the next edge crossed on an axis and tDelta the t between two edges. In cell units, going
// from x = 0.5 to 2.5 crosses at 0.25 and 0.75; the next would be 1.25, so cells 0, 1 and 2 are
// tested and the line is clear if all are walkable.
bool NavGround::LineClear(Vec2 a, Vec2 b) const {
    float ua = (a.x - corner.x) / size, va = (a.y - corner.y) / size;
    float ub = (b.x - corner.x) / size, vb = (b.y - corner.y) / size;
    int i = static_cast<int>(std::floor(ua)), j = static_cast<int>(std::floor(va));
    int ie = static_cast<int>(std::floor(ub)), je = static_cast<int>(std::floor(vb));
    if (!Walkable(i, j) || !Walkable(ie, je)) return false;
    float du = ub - ua, dv = vb - va;
    int si = du > 0 ? 1 : (du < 0 ? -1 : 0);
    int sj = dv > 0 ? 1 : (dv < 0 ? -1 : 0);
    // Stands for a crossing that never comes, on an axis along which the segment does not move.
    constexpr float INF = 1e30f;
    float tDeltaI = si != 0 ? 1.0f / std::fabs(du) : INF;
    float tDeltaJ = sj != 0 ? 1.0f / std::fabs(dv) : INF;
    float tMaxI = si > 0 ? (i + 1 - ua) / du : (si < 0 ? (i - ua) / du : INF);
    float tMaxJ = sj > 0 ? (j + 1 - va) / dv : (sj < 0 ? (j - va) / dv : INF);
    // Only crossings strictly inside the segment count, so an end point on a cell edge does not step
    // into the next cell; the budget covers every crossing the segment can have.
    int budget = std::abs(ie - i) + std::abs(je - j) + 4;
    for (; budget > 0; --budget) {
        if (std::min(tMaxI, tMaxJ) >= 1.0f - 1e-6f) return true;
        float diff = tMaxI - tMaxJ;
        // The line runs through a grid corner. Both cells beside it must be walkable, or a path
        // could squeeze between two blocked cells that meet at that corner.
        if (std::fabs(diff) < 1e-5f) {
            if (!Walkable(i + si, j) || !Walkable(i, j + sj)) return false;
            i += si;
            j += sj;
            tMaxI += tDeltaI;
            tMaxJ += tDeltaJ;
        } else if (diff < 0) {
            i += si;
            tMaxI += tDeltaI;
        } else {
            j += sj;
            tMaxJ += tDeltaJ;
        }
        if (!Walkable(i, j)) return false;
    }
    // Running out of budget counts as blocked, so a doubtful line is never reported clear.
    return false;
}

bool ParseNavGround(const nlohmann::json& json, NavGround& out, std::string& error) {
    NavGroundDef def;
    // Build runs only after a successful parse, so a bad description leaves `out` untouched.
    return ParseDef(json, def, error) && out.Build(def, error);
}

// Logs the failures itself. A missing file returns the result with its default status, while a
// parse or build failure sets Malformed and carries the message.
NavGroundLoad LoadNavGround(std::string_view resourcePath) {
    NavGroundLoad result;
    nlohmann::json j;
    std::string error;
    switch (Content::LoadJson(resourcePath, j, error)) {
    case Content::JsonStatus::Missing:
        log::Error("nav ground {} is missing", resourcePath);
        return result;
    case Content::JsonStatus::Malformed:
        result.status = NavGroundStatus::Malformed;
        result.error = error;
        log::Error("nav ground {} is malformed: {}", resourcePath, error);
        return result;
    case Content::JsonStatus::Ok:
        break;
    }
    // Built apart from the result and moved in only on success, so a failed load never hands out a
    // half-built ground.
    auto ground = std::make_shared<NavGround>();
    if (!ParseNavGround(j, *ground, error)) {
        result.status = NavGroundStatus::Malformed;
        result.error = error;
        log::Error("nav ground {} is malformed: {}", resourcePath, error);
        return result;
    }
    result.status = NavGroundStatus::Ok;
    result.value = std::move(ground);
    return result;
}

} // namespace qs
