#include "platform/render/UiModelPass.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/ScreenMapping.h"
#include "platform/render/CameraView.h"

namespace qs::render {
namespace {
// A window holds a few models and effects, not a port.
constexpr size_t SHAPE_CAPACITY = 2048;
constexpr size_t EFFECT_CAPACITY = 64;
} // namespace

UiModelPass::UiModelPass(ScenePass& scenePass, BillboardPass& billboardPass, const Lighting& lighting)
    : scene(scenePass), billboards(billboardPass), light(lighting), walk(SHAPE_CAPACITY, EFFECT_CAPACITY) {}

void UiModelPass::Begin(const FontAtlas& fontAtlas, GLuint fontTexture, uint64_t frameNumber) {
    atlas = &fontAtlas;
    atlasTexture = fontTexture;
    frame = frameNumber;
    subtrees = 0;
    shapes = 0;
}

bool UiModelPass::Collect(const GameObject& root) {
    if (root.IsDestroyed() || !root.activeInHierarchy()) return false;
    walk.CollectSubtree(root);
    return !walk.Empty();
}

void UiModelPass::Draw(const ScreenMapping& mapping, int width, int height, const ScissorRect& scissor,
                       int stencilLevel) {
    if (atlas == nullptr) return;
    ++subtrees;
    const CameraView view = CameraView::Orthographic(mapping, width, height);
    // The subtree hides parts of itself only: what the port or earlier subtrees left in the depth
    // buffer must not hide it. A clear obeys the scissor, so that goes first.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (scissor.enabled) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(scissor.x, scissor.y, scissor.width, scissor.height);
    }
    if (stencilLevel > 0) {
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, stencilLevel, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    shapes += scene.DrawModels(walk, view, light, frame);
    if (!walk.Effects().empty() || !walk.Texts().empty()) billboards.Draw(walk, view, *atlas, atlasTexture);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
}

} // namespace qs::render
