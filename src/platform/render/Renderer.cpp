#include "platform/render/Renderer.h"

#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"

namespace qs::render {
namespace {
// Drawn when the scene has no main camera: the loading screens still have a backdrop.
constexpr Color NO_CAMERA_BACKGROUND{0.11f, 0.25f, 0.38f, 1};

// Gives the texture the atlas's pixels, at their size of the moment.
void UploadAtlas(FontAtlas& atlas, GLuint& texture) {
    if (texture == 0) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.Pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    atlas.ClearDirty();
}
} // namespace

Renderer::Renderer() : models(scene, billboards, light) {
    ui.SetModelPass(&models);
}

Renderer::~Renderer() {
    if (atlasTexture != 0) glDeleteTextures(1, &atlasTexture);
}

bool Renderer::PrepareFonts(std::string& error) {
    fontsPrepared = true;
    fontsError.clear();
    auto regular = Content::Locate(REGULAR_FONT, {".ttf"});
    auto bold = Content::Locate(BOLD_FONT, {".ttf"});
    if (!regular || !bold) {
        fontsError = std::string("the font ") + (regular ? BOLD_FONT : REGULAR_FONT) + ".ttf is missing from " +
                     Content::Root().string();
    } else if (atlas.Build(*regular, *bold, fontsError)) {
        // Not looked for now: the first text that needs it reads it, or logs that it is missing.
        atlas.SetFallback(Content::Root() / (std::string(FALLBACK_FONT) + ".ttf"));
    }
    error = fontsError;
    return error.empty();
}

bool Renderer::UploadFonts(std::string& error) {
    if (!fontsPrepared) PrepareFonts(fontsError);
    fontsPrepared = false;
    if (!fontsError.empty()) {
        error = fontsError;
        return false;
    }
    // The two faces take a few hundred rows, well under the 2048 that GL ES 3 guarantees: the limit is
    // for the fallback face, which grows the atlas when a text first needs it, always after this.
    GLint maxRows = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxRows);
    if (maxRows > 0) atlas.SetMaxHeight(maxRows);
    UploadAtlas(atlas, atlasTexture);
    return true;
}

bool Renderer::Init(std::string& error, bool multisample) {
    ready = false;
    multisampled = multisample;
    if (!UploadFonts(error) || !scene.Init(error) || !ui.Init(error)) return false;
    if (multisampled && !target.Init(error)) return false;
    // Every program the first frame draws with is linked: the driver may let go of its compiler's
    // state (Mesa's GLSL built-in functions are some 5 MB), and takes it up again should another shader
    // be compiled.
    glReleaseShaderCompiler();
    billboardsSettled = false;
    ready = true;
    return true;
}

void Renderer::Draw(int width, int height) {
    if (!ready || width <= 0 || height <= 0) return;
    // The billboards' programs wait until the first frame has been shown (unless it drew some), and the
    // compiler they took up again goes with them.
    if (frame > 0 && !billboardsSettled) {
        billboards.Ready();
        glReleaseShaderCompiler();
        billboardsSettled = true;
        ui.DropSpritesReadAhead();
    }
    // The UI as the game's first frame left it: its sprites are read while the scene is drawn.
    if (frame == 0) ui.ReadSpritesAhead();
    ++frame;
    if (atlas.Dirty()) UploadAtlas(atlas, atlasTexture);
    DrawFrame(width, height);
    // A text in this frame needed the fallback face, which made the atlas taller: the glyphs laid out
    // before it carry texture coordinates for the old height, so the frame is drawn again on the new
    // texture. This happens once per run.
    if (atlas.Dirty()) {
        UploadAtlas(atlas, atlasTexture);
        DrawFrame(width, height);
    }
}

void Renderer::DrawFrame(int width, int height) {
    walk.Collect(Scene::Current());
    const Camera* camera = Camera::main();
    CameraView view;
    if (camera != nullptr) {
        view = CameraView::Of(*camera, width, height);
        scene.DrawShadows(walk, view, light, frame);
    }
    // While the rasterizer's threads draw the shadow map: the target's storage is made (some 16 MB of
    // fresh memory, which the driver clears) and, the first time, the driver's state for the resolve.
    if (multisampled) {
        target.Begin(width, height);
        target.Prepare();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled ? target.framebuffer() : 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    const Color sky = camera != nullptr ? camera->backgroundColor : NO_CAMERA_BACKGROUND;
    glClearColor(sky.r, sky.g, sky.b, 1);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (camera != nullptr) {
        scene.DrawSolids(walk, view, light, static_cast<float>(Time::unscaledTime), frame);
        billboards.Draw(walk, view, atlas, atlasTexture);
    }
    // The first frame gives its sprites to GL before the UI draws: the scene so far goes to the
    // rasterizer first, which otherwise takes it only at the UI's first draw.
    if (frame == 1) glFlush();
    ui.Draw(atlas, atlasTexture, width, height, frame);
}

void Renderer::Present() {
    if (multisampled) target.Resolve();
}

} // namespace qs::render
