#pragma once
// Draws the UI over the world: canvas by canvas in Canvas::Active() order, each tree depth first in
// child order (later siblings on top), skipping inactive objects and nested canvases (they draw as
// their own group). Each canvas's world space reaches the screen through its root's screen mapping
// (pixels for an overlay canvas, the UI camera's view in camera mode). Images are rounded rectangles
// with a smooth edge (a signed distance in the fragment shader), optionally with a sprite; texts come
// from the glyph atlas with their colour runs. Colours take the Button's tint and the CanvasGroups'
// alpha; a Shadow draws an offset copy first. RectMask2D clips by scissor; Mask clips to its graphic's
// shape through the stencil buffer, so a rounded panel clips its list with rounded corners. A child
// without a RectTransform starts 3D content (UiModelPass), drawn at that point of the order.

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/ScreenMapping.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GlProgram.h"
#include "platform/render/QuadStream.h"
#include "platform/render/SpriteResolver.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TextureCache.h"
#include "platform/render/UiBatch.h"

#include <string>
#include <vector>

namespace qs {
class GameObject;
class Graphic;
class Image;
class RectTransform;
class Text;
} // namespace qs

namespace qs::render {

class UiModelPass;

class UiPass {
public:
    UiPass();
    bool Init(std::string& error);
    // Where the 3D content under canvases is drawn; without one it is left out.
    void SetModelPass(UiModelPass* pass) { models = pass; }
    // Draws into the bound framebuffer of `width` x `height` pixels.
    void Draw(const FontAtlas& atlas, GLuint atlasTexture, int width, int height, uint64_t frame);

    // Starts reading the sprites of the active canvases' images on a thread, for the next Draw; what
    // that Draw did not show is dropped by DropSpritesReadAhead.
    void ReadSpritesAhead();
    void DropSpritesReadAhead() { textures.DropReadAhead(); }

    const UiBatch& Batch() const { return batch; }
    size_t DrawCalls() const { return drawCalls; }

private:
    // Where a subtree may draw.
    struct Clip {
        ScissorRect scissor;
        int stencilLevel = 0;
    };
    // An element's rectangle on the screen: its lower-left corner, unit axes along its sides, its size
    // in pixels, and pixels per canvas unit (the canvas scale times the element's own scale).
    struct Placement {
        Vec2 origin, ex, ey;
        float width, height;
        float unit;
    };
    void Walk(const GameObject& go, const Clip& clip, bool groupRoot);
    // The sprites of the images Walk would reach from `go`.
    void CollectSprites(const GameObject& go, bool groupRoot, std::vector<SpritePtr>& out);
    void DrawModels(const GameObject& root, const Clip& clip);
    // The GL state the UI's quads draw with.
    void BeginState();
    void DrawGraphic(const Graphic& graphic, const Placement& place, const Clip& clip);
    void DrawImage(const Image& image, const Placement& place, Color color, Vec2 shift, float softness,
                   const UiState& state);
    void DrawText(const Text& text, const Placement& place, const Clip& clip);
    void AddRect(const Placement& place, Vec2 min, Vec2 max, float radius, Color color, float mode,
                 float softness, Vec2 uvMin, Vec2 uvMax, const UiState& state);
    void Flush();
    static Clip ClipAbove(const GameObject& go);
    static bool PlacementOf(const RectTransform& rt, const ScreenMapping& mapping, Placement& out);
    static Rect ScreenBounds(const RectTransform& rt, const ScreenMapping& mapping);

    GlProgram program;
    QuadStream stream;
    UiBatch batch;
    TextLayout layout;
    TextureCache textures;
    SpriteResolver sprites;
    const FontAtlas* atlas = nullptr;
    GLuint atlasTexture = 0;
    UiModelPass* models = nullptr;
    // The canvas being drawn: how its world reaches the screen.
    ScreenMapping mapping;
    int screenWidth = 0, screenHeight = 0;
    size_t drawCalls = 0;
    struct {
        GLint screenSize, atlas, sprite, alphaCutoff;
    } u{};
};

} // namespace qs::render
