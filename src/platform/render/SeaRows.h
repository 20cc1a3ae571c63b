#pragma once
// The rows of the target where the sea may still show once the solids are drawn. The sea is a few
// huge triangles drawn after every solid, and llvmpipe, multisampled, shades a fragment the depth test
// throws away as fully as one it keeps: the sea cost as much under the whole quay as alone. A row is
// hidden when each of its samples lies on the top face of an opaque box of the same pass, nearer than
// any point of the sea along the same ray by a clear margin of depth: whichever comes first, the box
// is what the sample keeps, and a scissor may leave the sea out there without a pixel changing.
//
// The proof for one face: the camera is above it and the face above the highest point of the sea, so
// a ray through the face meets the sea (if at all) only after the face, beyond the plane at the sea's
// top. A plane's window depth is affine across the screen, so the least margin between the face and
// that plane lies at one of the face's corners, which are checked.
//
// No GL here: the pass hands over the view, the sea's top and the boxes, and reads back the runs of
// rows to draw the sea in. Lists keep their capacity, so a steady frame allocates nothing.

#include "platform/render/Mat4.h"

#include <cstddef>
#include <vector>

namespace qs::render {

class SeaRows {
public:
    // Window depth the face must lead the sea by at every corner: about 170 steps of a 24-bit depth
    // buffer, far beyond the rounding of the rasterizer's depth interpolation.
    static constexpr float DEPTH_MARGIN = 1e-5f;
    // How far inside a face's edges (in pixels) a sample must lie to count as covered: the rasterizer
    // snaps vertices to 1/256 of a pixel.
    static constexpr float EDGE_MARGIN = 1.0f / 32;
    // Faces narrower than this share of the width rarely complete a row (and the port has thousands of
    // small boxes); they are left out.
    static constexpr int MIN_WIDTH_SHARE = 4;
    static constexpr size_t MAX_FACES = 32;
    // Runs of rows the sea is drawn in, at most; nearer runs are joined first.
    static constexpr size_t MAX_RUNS = 4;

    struct Run {
        int first; // the lowest row, counted from the bottom as glScissor counts
        int count;
    };

    SeaRows();
    // Starts a frame: the view's matrix, its position, the target's size in pixels, and the highest
    // world y of any of the sea's points.
    void Begin(const Mat4& viewProjection, Vec3 cameraPosition, int width, int height, float seaTop);
    // An opaque box of the pass: its model matrix and its lowest and highest corners in its
    // own space. Only its top face (local +y) may hide the sea, and only when it passes every check
    // above.
    void AddBox(const Mat4& model, Vec3 lo, Vec3 hi);
    // The runs of rows to draw the sea in, bottom up; empty when the sea is hidden everywhere. One run
    // of every row when nothing is hidden.
    const std::vector<Run>& Finish();
    // Rows found hidden by the last Finish.
    int HiddenRows() const { return hiddenRows; }

private:
    struct Face {
        Vec2 corner[4]; // window coordinates, shrunk by EDGE_MARGIN, in order round the face
        float bottom, top;
    };
    bool RowHidden(int row);
    bool LineCovered(float y);

    Mat4 viewProjection;
    Vec3 camera;
    int width = 0, height = 0;
    float seaTop = 0;
    float depthSlope = 1, pixelsPerUnit = 1;
    std::vector<Face> faces;
    // One line's covered spans, reused.
    std::vector<Vec2> spans;
    std::vector<Run> runs;
    int hiddenRows = 0;
};

} // namespace qs::render
