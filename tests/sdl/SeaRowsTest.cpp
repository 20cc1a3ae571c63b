// The rows the sea is left out of: every sample of a hidden row must lie on a box's top face, nearer
// than the sea's top plane along its ray. An independent check casts each sample's ray in the world
// and asks both; it also requires that the rows found are most of those the faces clearly cover, so a
// test that finds nothing hidden fails too.

#include "platform/render/SeaRows.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using qs::FromEuler;
using qs::Quat;
using qs::Vec3;
using qs::render::Mat4;
using qs::render::SeaRows;

namespace {

constexpr int WIDTH = 135;
constexpr int HEIGHT = 240;
constexpr float FOV = 50;
constexpr float NEAR = 0.5f, FAR = 600;
constexpr float SAMPLES[] = {0.125f, 0.375f, 0.5f, 0.625f, 0.875f};

struct Box {
    Vec3 lo, hi;
    Vec3 at;          // where its model matrix puts it
    float scaleX = 1; // along x, negative to mirror it
};

struct View {
    Vec3 position;
    float pitch; // degrees down
    Mat4 viewProjection;
};

View Looking(Vec3 position, float pitch, float far = FAR) {
    View v{position, pitch, {}};
    const Quat rotation = FromEuler({pitch, 0, 0});
    v.viewProjection = qs::render::PerspectiveLH(FOV, float(WIDTH) / HEIGHT, NEAR, far) *
                       qs::render::InverseRigid(position, rotation);
    return v;
}

Mat4 ModelOf(const Box& b) {
    Mat4 m;
    m.At(0, 0) = b.scaleX;
    m.At(0, 3) = b.at.x, m.At(1, 3) = b.at.y, m.At(2, 3) = b.at.z;
    return m;
}

// The world ray through a point of the target.
Vec3 RayThrough(const View& v, float x, float y) {
    const float t = std::tan(FOV * 0.5f * qs::PI / 180);
    const Vec3 local{(2 * x / WIDTH - 1) * t * float(WIDTH) / HEIGHT, (2 * y / HEIGHT - 1) * t, 1};
    return FromEuler({v.pitch, 0, 0}) * local;
}

float WindowDepth(const View& v, Vec3 p) {
    return qs::render::ProjectPoint(v.viewProjection, p).z * 0.5f + 0.5f;
}

// How a sample sees the boxes: on a top face and nearer than the sea (+1), on a face but by less than
// `inset` from its edges (0), or not hidden at all (-1).
int SampleHidden(const View& v, const std::vector<Box>& boxes, float seaTop, float x, float y, float inset) {
    const Vec3 dir = RayThrough(v, x, y);
    int best = -1;
    for (const Box& b : boxes) {
        const float top = b.at.y + b.hi.y;
        if (dir.y >= 0 || top <= seaTop || v.position.y <= top) continue;
        const Vec3 p = v.position + dir * ((top - v.position.y) / dir.y);
        const float x0 = b.at.x + std::fmin(b.lo.x * b.scaleX, b.hi.x * b.scaleX);
        const float x1 = b.at.x + std::fmax(b.lo.x * b.scaleX, b.hi.x * b.scaleX);
        const float z0 = b.at.z + b.lo.z, z1 = b.at.z + b.hi.z;
        if (p.x < x0 || p.x > x1 || p.z < z0 || p.z > z1) continue;
        const Vec3 sea = v.position + dir * ((seaTop - v.position.y) / dir.y);
        if (!(WindowDepth(v, sea) > WindowDepth(v, p))) continue;
        const bool clear = p.x > x0 + inset && p.x < x1 - inset && p.z > z0 + inset && p.z < z1 - inset;
        best = std::max(best, clear ? 1 : 0);
    }
    return best;
}

// Rows whose every sample the ray casts find hidden (with `inset` world units to spare).
std::vector<bool> RowsCastHidden(const View& v, const std::vector<Box>& boxes, float seaTop, float inset) {
    std::vector<bool> rows(HEIGHT, true);
    for (int r = 0; r < HEIGHT; ++r)
        for (int c = 0; c < WIDTH && rows[r]; ++c)
            for (float oy : SAMPLES)
                for (float ox : SAMPLES)
                    if (SampleHidden(v, boxes, seaTop, c + ox, r + oy, inset) < (inset > 0 ? 1 : 0))
                        rows[r] = false;
    return rows;
}

std::vector<bool> RowsLeftOut(SeaRows& rows, const View& v, const std::vector<Box>& boxes, float seaTop) {
    rows.Begin(v.viewProjection, v.position, WIDTH, HEIGHT, seaTop);
    for (const Box& b : boxes)
        rows.AddBox(ModelOf(b), b.lo, b.hi);
    std::vector<bool> hidden(HEIGHT, true);
    int last = -1;
    for (const SeaRows::Run& run : rows.Finish()) {
        EXPECT_GT(run.first, last) << "runs go bottom up without overlapping";
        EXPECT_GT(run.count, 0);
        for (int r = run.first; r < run.first + run.count; ++r)
            hidden[r] = false;
        last = run.first + run.count - 1;
    }
    EXPECT_LE(rows.Finish().size(), SeaRows::MAX_RUNS);
    return hidden;
}

// What must be found besides no row the sea would reach: rows hidden, none, or either.
enum class Finds { Some, None, Either };

struct Case {
    std::string name;
    View view;
    std::vector<Box> boxes;
    float seaTop;
    Finds finds;
};

const Vec3 CAMERA{0, 40, -20};
// A quay slab in front of the camera, its top at y 0.
const Box SLAB{{-200, -1, 0}, {200, 0, 60}, {0, 0, 0}};

std::vector<Case> Cases() {
    const View down = Looking(CAMERA, 55);
    // Quay slabs lie in strips one behind the other.
    Box nearer{{-200, -1, 0}, {200, 0, 30}, {0, 0, 0}};
    Box farther{{-200, -1, 30}, {200, 0, 60}, {0, 0, 0}};
    Box gapped = farther;
    gapped.at.z = 1.5f;
    // Side by side, a sliver apart: narrower than a pixel, so some samples fall in it.
    Box left{{-200, -1, 0}, {10, 0, 60}, {0, 0, 0}};
    Box right{{10.04f, -1, 0}, {200, 0, 60}, {0, 0, 0}};
    Box mirrored = SLAB;
    mirrored.scaleX = -1;
    Box narrow{{-2, -1, 0}, {2, 0, 60}, {0, 0, 0}};
    return {
        {"a slab over the sea", down, {SLAB}, -9, Finds::Some},
        {"two slabs meeting edge to edge", down, {nearer, farther}, -9, Finds::Some},
        {"two slabs with a gap between them", down, {nearer, gapped}, -9, Finds::Some},
        {"two slabs side by side a sliver apart", down, {left, right}, -9, Finds::Either},
        {"a slab below the sea's top", down, {SLAB}, 0.5f, Finds::None},
        {"a slab just above the sea's top, too close in depth", down, {SLAB}, -0.002f, Finds::None},
        {"a camera below the slab's top", Looking({0, -0.5f, -20}, 5), {SLAB}, -9, Finds::None},
        {"a mirrored slab", down, {mirrored}, -9, Finds::None},
        {"a slab cut by the far plane", Looking(CAMERA, 55, 50), {SLAB}, -9, Finds::None},
        {"a box too narrow to cover a row", down, {narrow}, -9, Finds::None},
        {"no boxes", down, {}, -9, Finds::None},
    };
}

class SeaRowsCases : public ::testing::TestWithParam<Case> {};

TEST_P(SeaRowsCases, HidesOnlyRowsWhoseEverySampleIsOnANearerTopFace) {
    const Case& c = GetParam();
    SeaRows rows;
    const std::vector<bool> leftOut = RowsLeftOut(rows, c.view, c.boxes, c.seaTop);
    const std::vector<bool> cast = RowsCastHidden(c.view, c.boxes, c.seaTop, 0);
    int found = 0;
    for (int r = 0; r < HEIGHT; ++r) {
        if (!leftOut[r]) continue;
        ++found;
        EXPECT_TRUE(cast[r]) << "row " << r << " has a sample the sea would reach";
    }
    EXPECT_EQ(found, rows.HiddenRows());
    if (c.finds == Finds::None) {
        EXPECT_EQ(found, 0);
    }
    if (c.finds != Finds::Some) return;
    // Rows a tenth of a unit inside the faces are all found, but for a few the runs join again.
    const std::vector<bool> clear = RowsCastHidden(c.view, c.boxes, c.seaTop, 0.1f);
    int clearRows = 0;
    for (int r = 0; r < HEIGHT; ++r)
        clearRows += clear[r] ? 1 : 0;
    EXPECT_GT(clearRows, HEIGHT / 4);
    EXPECT_GE(found, clearRows - 2);
}

INSTANTIATE_TEST_SUITE_P(Faces, SeaRowsCases, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (char ch : info.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST(SeaRows, JoinsRunsUntilFewAreLeft) {
    // Slabs in strips with gaps between them: more strips of visible rows than runs allowed.
    const View down = Looking(CAMERA, 55);
    std::vector<Box> strips;
    for (int i = 0; i < 8; ++i)
        strips.push_back({{-200, -1, 0}, {200, 0, 4}, {0, 0, 2.0f + i * 6.0f}});
    SeaRows rows;
    const std::vector<bool> leftOut = RowsLeftOut(rows, down, strips, -9);
    const std::vector<bool> cast = RowsCastHidden(down, strips, -9, 0);
    int found = 0;
    for (int r = 0; r < HEIGHT; ++r)
        if (leftOut[r]) {
            ++found;
            EXPECT_TRUE(cast[r]) << "row " << r;
        }
    EXPECT_GT(found, 0);
    EXPECT_EQ(rows.Finish().size(), SeaRows::MAX_RUNS);
}

} // namespace
