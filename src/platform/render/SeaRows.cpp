#include "platform/render/SeaRows.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qs::render {
namespace {

// Where in a pixel samples may lie: the four of 4x multisampling on either row order, and the centre.
constexpr float SAMPLE_OFFSETS[] = {0.125f, 0.375f, 0.5f, 0.625f, 0.875f};

struct Clip {
    float x, y, z, w;
};

Clip ToClip(const Mat4& m, Vec3 p) {
    return {m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12],
            m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13],
            m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14],
            m.m[3] * p.x + m.m[7] * p.y + m.m[11] * p.z + m.m[15]};
}

float Determinant3(const Mat4& a) {
    return a.At(0, 0) * (a.At(1, 1) * a.At(2, 2) - a.At(1, 2) * a.At(2, 1)) -
           a.At(0, 1) * (a.At(1, 0) * a.At(2, 2) - a.At(1, 2) * a.At(2, 0)) +
           a.At(0, 2) * (a.At(1, 0) * a.At(2, 1) - a.At(1, 1) * a.At(2, 0));
}

// Whether a sample column falls strictly between two covered spans.
bool GapHoldsSample(float from, float to) {
    for (float o : SAMPLE_OFFSETS) {
        const float x = std::floor(from - o) + 1 + o;
        if (x < to) return true;
    }
    return false;
}

} // namespace

SeaRows::SeaRows() {
    faces.reserve(MAX_FACES);
    spans.reserve(MAX_FACES);
    runs.reserve(4096);
}

void SeaRows::Begin(const Mat4& vp, Vec3 cameraPosition, int targetWidth, int targetHeight, float top) {
    viewProjection = vp;
    camera = cameraPosition;
    width = targetWidth;
    height = targetHeight;
    seaTop = top;
    faces.clear();
    // The view depth (clip w) changes by at most this much per world unit, and a world unit at view
    // depth 1 spans at most this many pixels across the target.
    depthSlope = Length(Vec3{vp.m[3], vp.m[7], vp.m[11]});
    pixelsPerUnit = 0.5f * static_cast<float>(width) * Length(Vec3{vp.m[0], vp.m[4], vp.m[8]});
}

void SeaRows::AddBox(const Mat4& model, Vec3 lo, Vec3 hi) {
    if (faces.size() >= MAX_FACES || width <= 0 || height <= 0) return;
    // A mirrored box turns its faces' winding over; its culled faces would not be the ones facing away.
    if (!(Determinant3(model) > 0)) return;
    const Vec3 local[4] = {{lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    // Most boxes are far too small on the screen to complete a row: an estimate of the face's width in
    // pixels, from its size and the nearest view depth it can have, leaves them out cheaply. Leaving a
    // face out only ever hides fewer rows.
    const Vec3 centre = TransformPoint(model, (local[0] + local[2]) * 0.5f);
    const float halfDiagonal =
        0.5f * Length(TransformPoint(model, local[2]) - TransformPoint(model, local[0]));
    const float nearest = ToClip(viewProjection, centre).w - depthSlope * halfDiagonal;
    if (nearest > 0 &&
        2 * halfDiagonal * pixelsPerUnit < static_cast<float>(width) / MIN_WIDTH_SHARE * nearest)
        return;
    // The top face's outward normal in the world: the normal matrix's second column.
    const Mat3 n = NormalMatrix(model);
    const Vec3 up{n.m[3], n.m[4], n.m[5]};
    Vec2 window[4];
    float minX = std::numeric_limits<float>::max(), maxX = -minX;
    for (int i = 0; i < 4; ++i) {
        const Vec3 p = TransformPoint(model, local[i]);
        if (!(p.y > seaTop) || !(camera.y > p.y) || !(Dot(up, camera - p) > 0)) return;
        const Clip c = ToClip(viewProjection, p);
        if (!(c.w > 0) || !(std::fabs(c.z / c.w) < 1)) return; // cut by the near or far plane
        // Where the ray through this corner crosses the sea's top.
        const float t = (camera.y - seaTop) / (camera.y - p.y);
        const Clip q = ToClip(viewProjection, camera + (p - camera) * t);
        if (!(q.w > 0) || !(0.5f * (q.z / q.w - c.z / c.w) >= DEPTH_MARGIN)) return;
        window[i] = {(c.x / c.w * 0.5f + 0.5f) * static_cast<float>(width),
                     (c.y / c.w * 0.5f + 0.5f) * static_cast<float>(height)};
        minX = std::min(minX, window[i].x);
        maxX = std::max(maxX, window[i].x);
    }
    if (maxX - minX < static_cast<float>(width) / MIN_WIDTH_SHARE) return;
    // Counter-clockwise, then each edge moved inwards by the margin.
    float area = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2 a = window[i], b = window[(i + 1) % 4];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::swap(window[1], window[3]);
    if (std::fabs(area) < 4) return;
    Vec2 normal[4];
    float distance[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 e = window[(i + 1) % 4] - window[i];
        const float length = std::sqrt(e.x * e.x + e.y * e.y);
        if (!(length > 4 * EDGE_MARGIN)) return;
        normal[i] = {-e.y / length, e.x / length};
        distance[i] = normal[i].x * window[i].x + normal[i].y * window[i].y + EDGE_MARGIN;
    }
    Face face;
    for (int i = 0; i < 4; ++i) {
        // The corner where the moved edges before and after it meet.
        const int a = (i + 3) % 4, b = i;
        const float det = normal[a].x * normal[b].y - normal[a].y * normal[b].x;
        if (std::fabs(det) < 1e-3f) return;
        face.corner[i] = {(distance[a] * normal[b].y - normal[a].y * distance[b]) / det,
                          (normal[a].x * distance[b] - distance[a] * normal[b].x) / det};
    }
    face.bottom = face.top = face.corner[0].y;
    for (const Vec2& c : face.corner) {
        face.bottom = std::min(face.bottom, c.y);
        face.top = std::max(face.top, c.y);
    }
    faces.push_back(face);
}

bool SeaRows::LineCovered(float y) {
    const float first = SAMPLE_OFFSETS[0], last = static_cast<float>(width) - SAMPLE_OFFSETS[0];
    spans.clear();
    for (const Face& f : faces) {
        if (y < f.bottom || y > f.top) continue;
        float from = std::numeric_limits<float>::max(), to = -from;
        for (int i = 0; i < 4; ++i) {
            const Vec2 a = f.corner[i], b = f.corner[(i + 1) % 4];
            if (a.y == b.y || y < std::min(a.y, b.y) || y > std::max(a.y, b.y)) continue;
            const float x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
            from = std::min(from, x);
            to = std::max(to, x);
        }
        // One face across the whole line is the common case.
        if (from <= first && to >= last) return true;
        if (to > from) spans.push_back({from, to});
    }
    std::sort(spans.begin(), spans.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
    float reach = 0;
    bool started = false;
    for (const Vec2& s : spans) {
        if (!started) {
            if (s.x > first) return false;
            started = true;
        } else if (s.x > reach && GapHoldsSample(reach, s.x)) {
            return false;
        }
        reach = std::max(reach, s.y);
        if (reach >= last) return true;
    }
    return false;
}

bool SeaRows::RowHidden(int row) {
    for (float o : SAMPLE_OFFSETS)
        if (!LineCovered(static_cast<float>(row) + o)) return false;
    return true;
}

const std::vector<SeaRows::Run>& SeaRows::Finish() {
    runs.clear();
    float bottom = std::numeric_limits<float>::max(), top = -bottom;
    for (const Face& f : faces) {
        bottom = std::min(bottom, f.bottom);
        top = std::max(top, f.top);
    }
    for (int row = 0; row < height; ++row) {
        const float y = static_cast<float>(row);
        const bool hidden = y >= bottom && y + 1 <= top && RowHidden(row);
        if (hidden) continue;
        if (!runs.empty() && runs.back().first + runs.back().count == row)
            ++runs.back().count;
        else
            runs.push_back({row, 1});
    }
    // The sea is drawn once a run: the nearest runs are joined until few are left.
    while (runs.size() > MAX_RUNS) {
        size_t join = 0;
        int gap = std::numeric_limits<int>::max();
        for (size_t i = 0; i + 1 < runs.size(); ++i) {
            const int g = runs[i + 1].first - (runs[i].first + runs[i].count);
            if (g < gap) gap = g, join = i;
        }
        runs[join].count = runs[join + 1].first + runs[join + 1].count - runs[join].first;
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(join) + 1);
    }
    hiddenRows = height;
    for (const Run& r : runs)
        hiddenRows -= r.count;
    return runs;
}

} // namespace qs::render
