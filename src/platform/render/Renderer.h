#pragma once
// The renderer: it reads the current scene and the UI tree after each frame and draws them with
// OpenGL ES 3.0 into the framebuffer of the window (or any bound target). The game never calls GL;
// content never names a GL object. One frame: the scene is walked once (world matrices, shapes,
// effects, world texts, the main camera); the sun's shadow map is drawn; the sky is cleared to the
// camera's background; lit solids, then particles and world texts; then the canvases on top.
// Meshes, textures and the glyph atlas are made once and cached; steady frames allocate nothing.
//
// Pieces: SceneWalk (what to draw), ScenePass (solids and shadows: MeshBuilder, MeshCache, ShadowMap,
// Frustum), BillboardPass (particles, world texts), UiPass (canvases: UiBatch, TextureCache,
// SpriteResolver; the 3D content inside windows through UiModelPass, which borrows the scene's and
// the billboards' passes), FontAtlas and TextLayout (text), QuadStream (streamed quads), Mat4 and
// CameraView (a camera in GL's clip space), Lighting, Shaders and GlProgram.

#include "platform/render/BillboardPass.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Lighting.h"
#include "platform/render/MultisampleTarget.h"
#include "platform/render/ScenePass.h"
#include "platform/render/SceneWalk.h"
#include "platform/render/UiModelPass.h"
#include "platform/render/UiPass.h"

#include <string>

namespace qs::render {

class Renderer {
public:
    static constexpr const char* REGULAR_FONT = "Fonts/DejaVuSans";
    static constexpr const char* BOLD_FONT = "Fonts/DejaVuSans-Bold";
    // For the characters the DejaVu faces lack (the Chinese texts); read the first time one shows.
    static constexpr const char* FALLBACK_FONT = "Fonts/WenQuanYiMicroHei-subset";

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Reads the fonts' glyph atlas (from its cache, or bakes it). Needs no GL, so a front end may call
    // it before the context exists, on another thread, as long as nothing else uses the renderer or
    // changes the content root meanwhile; Init calls it when nobody did.
    bool PrepareFonts(std::string& error);
    // Needs a current GL ES 3 context; false with `error` set when a shader or the fonts fail (the
    // particles' and world texts' programs are built when first needed, or after the first frame). With
    // `multisample` (the context must have MultisampleTarget::Supported), frames are drawn with four
    // samples a pixel into a target of the renderer's own, for a window whose framebuffer has one.
    bool Init(std::string& error, bool multisample = false);
    // Draws the current scene and UI into framebuffer 0 of `width` x `height` pixels, or into the
    // multisampled target. The first time, the UI's sprites are read on a thread while the scene is
    // drawn.
    void Draw(int width, int height);
    // Puts the frame drawn last into framebuffer 0, resolving the target's samples, as a driver does
    // with a multisampled window when it shows the frame or reads its pixels: a window calls it before
    // either. Nothing to do without the target.
    void Present();

    const Lighting& lighting() const { return light; }
    Lighting& lighting() { return light; }
    const SceneWalk& LastWalk() const { return walk; }
    MeshCache& Meshes() { return scene.Meshes(); }
    size_t UiDrawCalls() const { return ui.DrawCalls(); }
    // The 3D subtrees under canvases drawn in the last frame, and their shapes that met the view.
    size_t UiModelSubtrees() const { return models.Subtrees(); }
    size_t UiModelShapes() const { return models.Shapes(); }

private:
    bool UploadFonts(std::string& error);
    void DrawFrame(int width, int height);

    FontAtlas atlas;
    GLuint atlasTexture = 0;
    Lighting light;
    SceneWalk walk;
    ScenePass scene;
    BillboardPass billboards;
    UiModelPass models;
    UiPass ui;
    MultisampleTarget target;
    bool multisampled = false;
    uint64_t frame = 0;
    bool ready = false;
    // Whether the billboards' programs have been built after the first frame, and the compiler let go.
    bool billboardsSettled = false;
    // What PrepareFonts gave, for Init: whether it ran, and its error.
    bool fontsPrepared = false;
    std::string fontsError;
};

} // namespace qs::render
