// A steady frame that draws 3D content inside a window (the test content's ModelCanvas: an image, a
// lit model, an image over it, confetti) allocates nothing on the heap, and the 3D subtrees are really
// drawn in it.

#include "AllocCounter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "platform/render/Gl.h"
#include "sdl/WindowTestKit.h"

namespace {

class UiModelFrame : public WindowTest {};

TEST_F(UiModelFrame, ASteadyFrameWithModelsInAWindowAllocatesNothing) {
    Open(QS_SDL_TEST_CONTENT);
    ASSERT_EQ(Run("wait 1\n"), 0) << err.str();
    qs::GameObject* canvas = qs::Scene::Current().Find("ModelCanvas");
    ASSERT_NE(canvas, nullptr);
    canvas->SetActive(true);
    // Meshes, glyphs and the lists' capacities are made in the first frames.
    for (int i = 0; i < 5; ++i)
        app.Frame(nullptr);
    qs::render::Renderer& renderer = app.renderer();
    const int w = app.surface().pixelWidth, h = app.surface().pixelHeight;
    renderer.Draw(w, h);
    glFinish();
    const uint64_t before = bench::AllocationCount();
    for (int i = 0; i < 20; ++i)
        renderer.Draw(w, h);
    glFinish();
    EXPECT_EQ(bench::AllocationCount() - before, 0u);
    EXPECT_EQ(renderer.UiModelSubtrees(), 2u) << "the model and the confetti";
    EXPECT_EQ(renderer.UiModelShapes(), 1u);
    canvas->SetActive(false);
    renderer.Draw(w, h);
    EXPECT_EQ(renderer.UiModelSubtrees(), 0u);
}

} // namespace
