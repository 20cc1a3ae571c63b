/*
 * Draws the particles and world texts of a scene walk as camera-facing quads blended over what is
 * already in the frame. Draw finds out which of the two there is to draw, has Ready build the
 * programs and streams on first need, and sets the blend state both share. DrawParticles and
 * DrawTexts each fill a reused array with four vertices per quad, then upload it and draw it in
 * one call. Particles are tested against depth and texts are not, so texts come last and lie on
 * top.
 */
#include "platform/render/BillboardPass.h"

#include "engine/core/Log.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/visual/Shape.h"
#include "platform/render/Shaders.h"

#include <algorithm>
#include <cstddef>

namespace qs::render {
namespace {

// Clamping first keeps the cast in range, and the added 0.5 rounds to nearest: 0.5 gives 127.5 +
// 0.5 = 128.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}

void Pack(Color c, uint8_t out[4]) {
    out[0] = Byte(c.r);
    out[1] = Byte(c.g);
    out[2] = Byte(c.b);
    out[3] = Byte(c.a);
}

} // namespace

bool BillboardPass::Init(std::string& error) {
    if (built) return true;
    if (!particleProgram.Build("particles", shaders::PARTICLE_VS, shaders::PARTICLE_FS, error) ||
        !textProgram.Build("world text", shaders::WORLD_TEXT_VS, shaders::WORLD_TEXT_FS, error))
        return false;
    // The offsets follow the vertex struct, but the locations 0 to 3 must agree with the inputs of
    // the particle vertex shader. The colour bytes are normalised, so 255 arrives there as 1.0.
    const VertexAttribute particleAttributes[] = {
        {0, 3, GL_FLOAT, false, offsetof(ParticleVertex, cx)},
        {1, 2, GL_FLOAT, false, offsetof(ParticleVertex, corner)},
        {2, 1, GL_FLOAT, false, offsetof(ParticleVertex, size)},
        {3, 4, GL_UNSIGNED_BYTE, true, offsetof(ParticleVertex, color)},
    };
    particleStream.Init(sizeof(ParticleVertex), particleAttributes, 4);
    const VertexAttribute textAttributes[] = {
        {0, 3, GL_FLOAT, false, offsetof(TextVertex, x)},
        {1, 2, GL_FLOAT, false, offsetof(TextVertex, u)},
        {2, 4, GL_UNSIGNED_BYTE, true, offsetof(TextVertex, color)},
        {3, 4, GL_UNSIGNED_BYTE, true, offsetof(TextVertex, outline)},
    };
    textStream.Init(sizeof(TextVertex), textAttributes, 4);
    pu = {particleProgram.Uniform("uViewProj"), particleProgram.Uniform("uCameraRight"),
          particleProgram.Uniform("uCameraUp")};
    tu = {textProgram.Uniform("uViewProj"), textProgram.Uniform("uAtlas"),
          textProgram.Uniform("uOutlineWidth")};
    particleVertices.reserve(QuadStream::MAX_QUADS * 4);
    textVertices.reserve(4096 * 4);
    // Set last, so a failed program build leaves the pass unbuilt.
    built = true;
    return true;
}

// The first failure sticks in `failed`, so later frames neither compile the shaders again nor
// repeat the log line.
bool BillboardPass::Ready() {
    if (built || failed) return built;
    std::string error;
    if (Init(error)) return true;
    failed = true;
    log::Error("renderer: {}", error);
    return false;
}

void BillboardPass::Draw(const SceneWalk& walk, const CameraView& view, const FontAtlas& atlas,
                         GLuint atlasTexture) {
    const bool particles = !walk.Effects().empty();
    const bool texts = !walk.Texts().empty() && atlas.Built();
    // Leaves before any GL state is changed. With nothing to draw, the programs are not built and
    // the code below just sets and resets state.
    if ((particles || texts) && !Ready()) return;
    glEnable(GL_BLEND);
    // A source factor of GL_ONE means premultiplied colours: the fragment shaders have to output
    // colour already multiplied by alpha.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    if (particles) DrawParticles(walk, view);
    if (texts) DrawTexts(walk, view, atlas, atlasTexture);
    // Both draw methods leave depth writes off. Left that way, a later glClear would not clear the
    // depth buffer either.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void BillboardPass::DrawParticles(const SceneWalk& walk, const CameraView& view) {
    particleVertices.clear();
    static constexpr float CORNERS[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    for (const ParticleEffect* effect : walk.Effects()) {
        for (const Particle& p : effect->Particles()) {
            // Leaves the inner loop only, but the array stays full, so each following effect stops
            // at its first particle too.
            if (particleVertices.size() + 4 > QuadStream::MAX_QUADS * 4) break;
            if (p.size <= 0 || p.color.a <= 0) continue;
            // The centre is the same in all four vertices and only the corner differs, so
            // spreading the quad along the camera's axes is left to the vertex shader.
            ParticleVertex v{p.position.x, p.position.y, p.position.z, {0, 0}, p.size, {}};
            Pack(p.color, v.color);
            for (const auto& c : CORNERS) {
                v.corner[0] = c[0];
                v.corner[1] = c[1];
                particleVertices.push_back(v);
            }
        }
    }
    if (particleVertices.empty()) return;
    particleProgram.Use();
    glUniformMatrix4fv(pu.viewProj, 1, GL_FALSE, view.viewProjection.m);
    glUniform3f(pu.right, view.right.x, view.right.y, view.right.z);
    glUniform3f(pu.up, view.up.x, view.up.y, view.up.z);
    // Particles are hidden behind solids but do not hide each other.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    size_t quads = particleVertices.size() / 4;
    particleStream.Upload(particleVertices.data(), quads);
    particleStream.Draw(0, quads);
}

// Unlike particles, text quads get their final world corners here on the CPU, so the shader needs
// no camera axes.
void BillboardPass::DrawTexts(const SceneWalk& walk, const CameraView& view, const FontAtlas& atlas,
                              GLuint atlasTexture) {
    textVertices.clear();
    for (const WorldTextItem& item : walk.Texts()) {
        const Text3D& t = *item.text;
        const FontFace face = t.bold ? FontFace::Bold : FontFace::Regular;
        TextStyle style;
        style.face = face;
        // The text's size is the height of a line in world units, while the style wants the size
        // of an em. With a line height of 1.25 em, size 2 and scale 1, the em is 1.6 and a line is
        // 1.6 * 1.25 = 2 again. The layout therefore comes out in world units, not pixels.
        style.pixelSize = t.size * item.scale / atlas.Metrics(face).LineHeight();
        style.alignment = TextAnchor::MiddleCenter;
        style.color = t.color;
        uint8_t fill[4], outline[4];
        // A text fading out takes its outline with it.
        Color edge = t.outline;
        edge.a *= t.color.a;
        Pack(edge, outline);
        // The colour tag of the text ("+39 <color=#FFF402>X2</color>") colours its runs.
        for (const GlyphQuad& q : layout.Layout(atlas, t.Shown(), t.Runs(), style, 0, 0)) {
            if (textVertices.size() + 4 > QuadStream::MAX_QUADS * 4) break;
            Pack(q.color, fill);
            // The layout is centred on (0, 0), so the item's position is the middle of the text.
            auto at = [&](float x, float y) { return item.position + view.right * x + view.up * y; };
            const Vec3 p[4] = {at(q.x0, q.y0), at(q.x0, q.y1), at(q.x1, q.y1), at(q.x1, q.y0)};
            // y0 is a glyph's lower edge while atlas rows run downwards, so y0 goes with v1 and y1
            // with v0. Swapping them would turn the glyphs upside down.
            const float uv[4][2] = {{q.u0, q.v1}, {q.u0, q.v0}, {q.u1, q.v0}, {q.u1, q.v1}};
            for (int k = 0; k < 4; ++k) {
                TextVertex v{p[k].x, p[k].y, p[k].z, uv[k][0], uv[k][1], {}, {}};
                std::copy(fill, fill + 4, v.color);
                std::copy(outline, outline + 4, v.outline);
                textVertices.push_back(v);
            }
        }
    }
    if (textVertices.empty()) return;
    textProgram.Use();
    glUniformMatrix4fv(tu.viewProj, 1, GL_FALSE, view.viewProjection.m);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glUniform1i(tu.atlas, 0);
    glUniform1f(tu.outlineWidth, 0.28f);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    size_t quads = textVertices.size() / 4;
    textStream.Upload(textVertices.data(), quads);
    textStream.Draw(0, quads);
}

} // namespace qs::render
