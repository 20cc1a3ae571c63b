/*
 * Draws the active canvases by walking their object trees depth first, a parent before its
 * children, and turning images and text into quads in screen pixels. Quads gather in `batch` and
 * reach GL in Flush, which runs when the batch is full, before a 3D subtree is drawn and at the
 * end of the frame. A Clip travels down the walk with the scissor rectangle and the stencil level
 * that apply to the children. Draw sets the atlas, screen size and mapping that the other methods
 * read, so it has to come before any of them draws.
 */
#include "platform/render/UiPass.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Clipper.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "platform/render/Shaders.h"
#include "platform/render/UiModelPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace qs::render {
namespace {

constexpr GLint ATLAS_UNIT = 0;
constexpr GLint SPRITE_UNIT = 1;
constexpr float MODE_PLAIN = 0, MODE_SPRITE = 1, MODE_TEXT = 2, MODE_SILHOUETTE = 3;

// Clamps, then rounds to nearest: 0.5 becomes 128, and an alpha below about 0.002 becomes 0, which
// AddRect treats as invisible.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}

// Rounds outwards so that partly covered pixels stay in: x 10.4 with width 5.2 spans 10 to 16.
// Rectangles that don't meet give a size of 0 with the scissor still enabled, which clips
// everything rather than nothing.
ScissorRect Intersect(const ScissorRect& a, const Rect& r) {
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.x + r.width)), y1 = static_cast<int>(std::ceil(r.y + r.height));
    if (a.enabled) {
        x0 = std::max(x0, a.x), y0 = std::max(y0, a.y);
        x1 = std::min(x1, a.x + a.width), y1 = std::min(y1, a.y + a.height);
    }
    return {true, x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Active(const Component* c) {
    return c != nullptr && c->isActiveAndEnabled();
}

} // namespace

// The batch holds no more quads than the stream's own limit, so one Flush fits one upload.
UiPass::UiPass() : batch(QuadStream::MAX_QUADS) {}

// Attribute 5 reads radius, mode and softness as one group of three floats, so those fields must
// stay adjacent and in this order in UiVertex.
bool UiPass::Init(std::string& error) {
    if (!program.Build("ui", shaders::UI_VS, shaders::UI_FS, error)) return false;
    const VertexAttribute attributes[] = {
        {0, 2, GL_FLOAT, false, offsetof(UiVertex, x)},
        {1, 2, GL_FLOAT, false, offsetof(UiVertex, u)},
        {2, 4, GL_UNSIGNED_BYTE, true, offsetof(UiVertex, color)},
        {3, 2, GL_FLOAT, false, offsetof(UiVertex, localX)},
        {4, 2, GL_FLOAT, false, offsetof(UiVertex, halfWidth)},
        {5, 3, GL_FLOAT, false, offsetof(UiVertex, radius)},
    };
    stream.Init(sizeof(UiVertex), attributes, 6);
    u = {program.Uniform("uScreenSize"), program.Uniform("uAtlas"), program.Uniform("uSprite"),
         program.Uniform("uAlphaCutoff")};
    return true;
}

// Describes the rectangle on screen by a corner, two unit axes and its pixel size, so rotated
// elements need no special handling later. Returns false when either side has collapsed, which
// also guards the divisions by the lengths.
bool UiPass::PlacementOf(const RectTransform& rt, const ScreenMapping& mapping, Placement& out) {
    Vec3 c[4];
    rt.GetWorldCorners(c);
    const Vec2 p0 = mapping.WorldToScreen(c[0]), p1 = mapping.WorldToScreen(c[1]),
               p3 = mapping.WorldToScreen(c[3]);
    Vec2 ex = p3 - p0, ey = p1 - p0;
    out.width = Length(ex);
    out.height = Length(ey);
    if (out.width < 1e-4f || out.height < 1e-4f) return false;
    out.origin = p0;
    out.ex = ex / out.width;
    out.ey = ey / out.height;
    Rect r = rt.rect();
    // Screen pixels per unit of the rectangle, used to scale font sizes, corner radii and shadow
    // offsets: 200 units shown 300 pixels wide give 1.5. The height serves when the rectangle has
    // no width.
    out.unit = r.width > 1e-6f ? out.width / r.width : out.height / std::max(r.height, 1e-6f);
    return true;
}

// The upright box around the four corners. A scissor can't be rotated, so a turned rectangle clips
// to this larger box.
Rect UiPass::ScreenBounds(const RectTransform& rt, const ScreenMapping& mapping) {
    Vec3 c[4];
    rt.GetWorldCorners(c);
    Vec2 lo = mapping.WorldToScreen(c[0]), hi = lo;
    for (int i = 1; i < 4; ++i) {
        const Vec2 p = mapping.WorldToScreen(c[i]);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Gathers the clipping for a nested canvas, whose walk starts at itself and not at its ancestors.
// Begins at the parent, because Walk handles the canvas's own clipper. Each active clipper counts
// by its rectangle, a Mask included, and the stencil level stays at its default.
UiPass::Clip UiPass::ClipAbove(const GameObject& go) {
    Clip clip;
    for (Transform* t = go.transform().parent(); t != nullptr; t = t->parent()) {
        const RectTransform* rt = RectTransform::Of(t->gameObject());
        if (rt != nullptr && Active(rt->clipper())) clip.scissor = Intersect(clip.scissor, rt->ScreenRect());
    }
    return clip;
}

// Adds one rectangle given in the placement's pixels, from `min` to `max`, together with the local
// position and half size its rounded, softened edge is computed from.
void UiPass::AddRect(const Placement& p, Vec2 min, Vec2 max, float radius, Color color, float mode,
                     float softness, Vec2 uvMin, Vec2 uvMax, const UiState& state) {
    // A quad whose colour has no alpha left draws nothing (the shader discards every fragment), yet
    // the rasterizer would shade it: invisible raycast targets cover much of the screen.
    if (state.write == UiWrite::Color && Byte(color.a) == 0) return;
    // Has to precede Add, which silently ignores quads once the batch is full.
    if (batch.Full()) Flush();
    // One pixel (or the softness) beyond the rectangle, so its edge is smoothed rather than cut.
    const float pad = std::max(1.0f, softness);
    const Vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
    const float sx[4] = {-1, -1, 1, 1}, sy[4] = {-1, 1, 1, -1};
    UiVertex quad[4];
    for (int k = 0; k < 4; ++k) {
        const float lx = sx[k] * (half.x + pad), ly = sy[k] * (half.y + pad);
        const Vec2 at = p.origin + p.ex * (centre.x + lx) + p.ey * (centre.y + ly);
        // The padding lies outside the sprite, so its coordinates are extrapolated to keep the
        // picture at its true size: with a half width of 50 and a pad of 1, fx runs from -0.01 to
        // 1.01. Clamped texture wrapping repeats the border pixel there.
        const float fx = 0.5f + lx / std::max(2 * half.x, 1e-6f),
                    fy = 0.5f + ly / std::max(2 * half.y, 1e-6f);
        UiVertex& v = quad[k];
        v.x = at.x;
        v.y = at.y;
        v.u = Lerp(uvMin.x, uvMax.x, fx);
        v.v = Lerp(uvMin.y, uvMax.y, fy);
        v.color[0] = Byte(color.r), v.color[1] = Byte(color.g), v.color[2] = Byte(color.b),
        v.color[3] = Byte(color.a);
        v.localX = lx;
        v.localY = ly;
        v.halfWidth = half.x;
        v.halfHeight = half.y;
        v.radius = radius;
        v.mode = mode;
        v.softness = softness;
    }
    batch.Add(state, quad);
}

// Draws an image, its shadow or its mask shape, depending on `shift`, `softness` and the state's
// write mode. Without a texture it becomes a plain rectangle.
void UiPass::DrawImage(const Image& image, const Placement& p, Color color, Vec2 shift, float softness,
                       const UiState& baseState) {
    UiState state = baseState;
    const SpritePtr& sprite = sprites.Resolve(image);
    GLuint texture = textures.Get(sprite);
    Vec2 min{0, 0}, max{p.width, p.height};
    if (texture != 0 && image.preserveAspect && sprite->width > 0 && sprite->height > 0) {
        const float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
        // Fits the sprite inside the box and centres it: a square sprite in a 200 x 100 box gets w
        // = 100 and spans x 50 to 150.
        if (p.width / p.height > aspect) {
            const float w = p.height * aspect;
            min.x = (p.width - w) * 0.5f, max.x = min.x + w;
        } else {
            const float h = p.width / aspect;
            min.y = (p.height - h) * 0.5f, max.y = min.y + h;
        }
    }
    min += shift;
    max += shift;
    float mode = MODE_PLAIN;
    if (texture != 0) {
        state.sprite = texture;
        // A shadow or a mask takes the sprite's outline, not its colours.
        mode = (shift == Vec2{} && state.write == UiWrite::Color && softness <= 1) ? MODE_SPRITE
                                                                                   : MODE_SILHOUETTE;
    }
    // The v coordinates run from 1 at the bottom to 0 at the top, because image rows are stored
    // from the top down.
    AddRect(p, min, max, image.cornerRadius * p.unit, color, mode, softness, {0, 1}, {1, 0}, state);
}

void UiPass::DrawText(const Text& text, const Placement& p, const Clip& clip) {
    if (text.shownText().empty() || atlas == nullptr || !atlas->Built()) return;
    const float groupAlpha = CanvasGroup::AlphaAt(text.gameObject());
    TextStyle style;
    style.face = text.bold ? FontFace::Bold : FontFace::Regular;
    style.pixelSize = static_cast<float>(text.fontSize) * p.unit;
    style.alignment = text.alignment;
    style.color = text.color;
    // The group's alpha is applied twice over, but to different colours: here to the style's own
    // colour, and through style.alpha to the colours of rich-text runs.
    style.color.a *= groupAlpha;
    style.alpha = groupAlpha;
    style.wrapWidth = p.width;
    // The span points into `layout` and lasts until its next Layout call, so both loops below must
    // finish before another text is laid out. A Flush in between does not disturb it.
    std::span<const GlyphQuad> quads =
        layout.Layout(*atlas, text.shownText(), text.runs(), style, p.width, p.height);
    const UiState state{0, clip.scissor, clip.stencilLevel, UiWrite::Color};
    auto emit = [&](const GlyphQuad& q, Vec2 shift, Color color) {
        if (batch.Full()) Flush();
        // Corners go bottom left, top left, top right, bottom right, the same order as in AddRect;
        // v1 belongs to the bottom row.
        const float xs[4] = {q.x0, q.x0, q.x1, q.x1}, ys[4] = {q.y0, q.y1, q.y1, q.y0};
        const float us[4] = {q.u0, q.u0, q.u1, q.u1}, vs[4] = {q.v1, q.v0, q.v0, q.v1};
        UiVertex quad[4];
        for (int k = 0; k < 4; ++k) {
            const Vec2 at = p.origin + p.ex * (xs[k] + shift.x) + p.ey * (ys[k] + shift.y);
            quad[k] = {
                at.x,      at.y, us[k], vs[k], {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)},
                0,         0,    0,     0,     0,
                MODE_TEXT, 0};
        }
        batch.Add(state, quad);
    };
    if (const Shadow* shadow = text.gameObject().GetComponent<Shadow>(); Active(shadow)) {
        Color c = shadow->effectColor;
        if (shadow->useGraphicAlpha) c.a *= text.InheritedAlpha();
        const Vec2 shift = shadow->effectDistance * p.unit;
        // The shadows of the whole text come before its first glyph, otherwise a letter's shadow
        // could fall on the letter before it.
        for (const GlyphQuad& q : quads)
            emit(q, shift, c);
    }
    for (const GlyphQuad& q : quads)
        emit(q, {}, q.color);
}

// Draws a Text or an Image; other kinds of graphic draw nothing.
void UiPass::DrawGraphic(const Graphic& graphic, const Placement& p, const Clip& clip) {
    if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        DrawText(*text, p, clip);
        return;
    }
    const auto* image = dynamic_cast<const Image*>(&graphic);
    if (image == nullptr) return;
    Color color = image->color;
    // Replaces the colour's alpha instead of multiplying it. The button's tint then scales the
    // result, so a shadow using the graphic's alpha fades with the tint too.
    color.a = image->InheritedAlpha();
    if (const Button* button = image->gameObject().GetComponent<Button>(); Active(button)) {
        const Color tint = button->tint();
        color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
    }
    const UiState state{0, clip.scissor, clip.stencilLevel, UiWrite::Color};
    if (const Shadow* shadow = image->gameObject().GetComponent<Shadow>(); Active(shadow)) {
        Color c = shadow->effectColor;
        if (shadow->useGraphicAlpha) c.a *= color.a;
        const Vec2 d = shadow->effectDistance * p.unit;
        // A soft edge about half the shadow's offset, as a light overhead would give.
        DrawImage(*image, p, c, d, 1.0f + 0.5f * Length(d), state);
    }
    DrawImage(*image, p, color, {}, 1.0f, state);
}

// Draws an object, then its children inside its clip. `groupRoot` marks the canvas object a walk
// starts from.
void UiPass::Walk(const GameObject& go, const Clip& clip, bool groupRoot) {
    if (go.IsDestroyed() || !go.activeInHierarchy()) return;
    const RectTransform* rt = RectTransform::Of(go);
    if (rt == nullptr) return;
    // A nested canvas is left out here because Draw starts a separate walk at each active canvas;
    // entering it would draw it twice.
    if (!groupRoot && Active(rt->ownCanvas())) return;
    Placement place{};
    const bool placed = PlacementOf(*rt, mapping, place);
    const Graphic* graphic = rt->graphic();
    const Clipper* clipper = rt->clipper();
    const Mask* mask = Active(clipper) ? dynamic_cast<const Mask*>(clipper) : nullptr;
    const bool rectMask = Active(clipper) && dynamic_cast<const RectMask2D*>(clipper) != nullptr;
    // The element itself is drawn with the outer clip, since its own mask applies to its children.
    // A mask can hide its graphic and still shape the stencil below.
    if (placed && Active(graphic) && !(mask != nullptr && !mask->showMaskGraphic))
        DrawGraphic(*graphic, place, clip);

    Clip inner = clip;
    const Image* maskImage = mask != nullptr && placed ? dynamic_cast<const Image*>(graphic) : nullptr;
    // A mask that has no image to take a shape from, or whose rectangle has collapsed, clips by
    // its bounds instead.
    if (rectMask || (mask != nullptr && maskImage == nullptr))
        inner.scissor = Intersect(clip.scissor, ScreenBounds(*rt, mapping));
    if (maskImage != nullptr) {
        // Raises the stencil by one where the shape covers pixels at the current level. Under a
        // first mask, covered pixels go from 0 to 1 and the children draw where the stencil equals
        // 1; a mask nested in it raises only pixels already at 1, so the shapes intersect.
        UiState push{0, clip.scissor, clip.stencilLevel, UiWrite::StencilIncrement};
        DrawImage(*maskImage, place, Color::White(), {}, 1.0f, push);
        inner.stencilLevel = clip.stencilLevel + 1;
    }
    const Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        const GameObject& child = t.GetChild(i)->gameObject();
        if (RectTransform::Of(child) != nullptr)
            Walk(child, inner, false);
        else
            DrawModels(child, inner);
    }
    if (maskImage != nullptr) {
        // Draws the same shape again, testing for the raised level and lowering it, so the stencil
        // is as before for the next sibling. Shape and placement must match those of the push, or
        // stray levels would remain.
        UiState pop{0, clip.scissor, inner.stencilLevel, UiWrite::StencilDecrement};
        DrawImage(*maskImage, place, Color::White(), {}, 1.0f, pop);
    }
}

// Follows Walk's rules for skipping objects and nested canvases, so it finds the sprites a frame
// would ask for. Hidden mask images count too, as they shape the stencil. Duplicates may be added;
// ReadAhead drops them.
void UiPass::CollectSprites(const GameObject& go, bool groupRoot, std::vector<SpritePtr>& out) {
    if (go.IsDestroyed() || !go.activeInHierarchy()) return;
    const RectTransform* rt = RectTransform::Of(go);
    if (rt == nullptr) return;
    if (!groupRoot && Active(rt->ownCanvas())) return;
    if (const auto* image = dynamic_cast<const Image*>(rt->graphic()); Active(image))
        if (const SpritePtr& sprite = sprites.Resolve(*image)) out.push_back(sprite);
    const Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i)
        CollectSprites(t.GetChild(i)->gameObject(), false, out);
}

void UiPass::ReadSpritesAhead() {
    std::vector<SpritePtr> found;
    for (const Canvas* canvas : Canvas::Active())
        CollectSprites(canvas->gameObject(), true, found);
    textures.ReadAhead(std::move(found));
}

void UiPass::DrawModels(const GameObject& root, const Clip& clip) {
    // Collecting comes before the flush, so a subtree with nothing to draw doesn't split the
    // batch.
    if (models == nullptr || !models->Collect(root)) return;
    // What came before lies under the models, so it is drawn first.
    Flush();
    models->Draw(mapping, screenWidth, screenHeight, clip.scissor, clip.stencilLevel);
    // The 3D passes leave their own program and GL state behind. The uniforms set in Draw belong
    // to the program object and needn't be set again.
    BeginState();
}

// Uploads the gathered quads once and issues one draw call per command. Each command sets its
// scissor, stencil and colour mask in full, so nothing carries over from the one before.
void UiPass::Flush() {
    const std::vector<UiCommand>& commands = batch.Commands();
    if (commands.empty()) {
        batch.Clear();
        return;
    }
    stream.Upload(batch.Vertices().data(), batch.quadCount());
    for (const UiCommand& cmd : commands) {
        const UiState& s = cmd.state;
        if (s.scissor.enabled) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(s.scissor.x, s.scissor.y, s.scissor.width, s.scissor.height);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // Colour outside the masks needs no stencil test, but a mask write at level 0 does,
        // because the stencil changes only while the test is enabled.
        if (s.write == UiWrite::Color && s.stencilLevel == 0) {
            glDisable(GL_STENCIL_TEST);
        } else {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_EQUAL, s.stencilLevel, 0xFF);
            GLenum op = s.write == UiWrite::StencilIncrement   ? GL_INCR
                        : s.write == UiWrite::StencilDecrement ? GL_DECR
                                                               : GL_KEEP;
            glStencilOp(GL_KEEP, GL_KEEP, op);
        }
        const bool color = s.write == UiWrite::Color;
        glColorMask(color, color, color, color);
        // A mask counts a pixel either in or out, so its shape is cut at half alpha, while colour
        // keeps its soft edges.
        glUniform1f(u.alphaCutoff, color ? 0.0f : 0.5f);
        glActiveTexture(GL_TEXTURE0 + SPRITE_UNIT);
        glBindTexture(GL_TEXTURE_2D, s.sprite);
        stream.Draw(cmd.firstQuad, cmd.quadCount);
        ++drawCalls;
    }
    // A mask write may have come last, and with colour writes still off later drawing and clears
    // would leave no colour.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    batch.Clear();
}

// Depth is off because drawing order alone decides what lies on top. The source factor GL_ONE
// expects colour already multiplied by alpha, as the sprite textures hold it; GL_SRC_ALPHA would
// multiply a second time and darken the edges.
void UiPass::BeginState() {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program.Use();
    glActiveTexture(GL_TEXTURE0 + ATLAS_UNIT);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
}

void UiPass::Draw(const FontAtlas& fontAtlas, GLuint fontTexture, int width, int height, uint64_t frame) {
    atlas = &fontAtlas;
    atlasTexture = fontTexture;
    screenWidth = width;
    screenHeight = height;
    drawCalls = 0;
    if (models != nullptr) models->Begin(fontAtlas, fontTexture, frame);
    BeginState();
    // Uniform calls act on the program in use, so these must follow BeginState.
    glUniform2f(u.screenSize, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(u.atlas, ATLAS_UNIT);
    glUniform1i(u.sprite, SPRITE_UNIT);
    batch.Clear();
    for (const Canvas* canvas : Canvas::Active()) {
        const Clip clip = canvas->isRootCanvas() ? Clip{} : ClipAbove(canvas->gameObject());
        // Set before the walk, which places this canvas's elements with it. Quads already batched
        // are in screen pixels, so changing the mapping needs no flush and commands can join
        // across canvases.
        mapping = canvas->screenMapping();
        Walk(canvas->gameObject(), clip, true);
    }
    Flush();
    // Turns off what the commands may have left enabled and allows depth writes again, without
    // which a later depth clear would do nothing.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    if (frame % 600 == 0) sprites.Sweep();
}

} // namespace qs::render
