#pragma once
// 3D content inside windows: a subtree of scene objects without RectTransforms below a UI element (crane
// models in a merge window, confetti over a screen). The UI pass calls this where its walk meets such a
// subtree, so the subtree lands in the UI's order: over what was drawn before it, under what comes
// after. The subtree is seen through the UI camera's straight orthographic view of its canvas (the
// canvas's screen mapping), depth-tested within itself (the depth buffer is cleared first), lit by the
// sun from its UI direction without shadows, clipped like the UI around it (scissor and mask stencil
// level); its particles and world texts are billboards facing that camera. Lists are reused, so a
// steady frame allocates nothing.

#include "platform/render/BillboardPass.h"
#include "platform/render/Lighting.h"
#include "platform/render/ScenePass.h"
#include "platform/render/SceneWalk.h"
#include "platform/render/UiBatch.h"

#include <cstdint>

namespace qs {
class GameObject;
struct ScreenMapping;
} // namespace qs

namespace qs::render {

class FontAtlas;

class UiModelPass {
public:
    UiModelPass(ScenePass& scene, BillboardPass& billboards, const Lighting& light);

    // Starts a frame: counts from zero again.
    void Begin(const FontAtlas& atlas, GLuint atlasTexture, uint64_t frame);
    // Collects the subtree at `root`; whether it holds anything to draw.
    bool Collect(const GameObject& root);
    // Draws what the last Collect found into the bound framebuffer of `width` x `height` pixels. Leaves
    // the GL state of the 3D passes behind: the caller sets up its own again.
    void Draw(const ScreenMapping& mapping, int width, int height, const ScissorRect& scissor,
              int stencilLevel);

    // This frame's subtrees drawn, and their shapes that met the view.
    size_t Subtrees() const { return subtrees; }
    size_t Shapes() const { return shapes; }

private:
    ScenePass& scene;
    BillboardPass& billboards;
    const Lighting& light;
    SceneWalk walk;
    const FontAtlas* atlas = nullptr;
    GLuint atlasTexture = 0;
    uint64_t frame = 0;
    size_t subtrees = 0;
    size_t shapes = 0;
};

} // namespace qs::render
