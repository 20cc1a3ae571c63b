#pragma once
// What faces the camera in the world: particles as soft round dots (their world position, size and
// colour from each effect), and world texts (rising income figures, labels) laid out with the glyph
// atlas, outlined, drawn over the port so they always read. Quads are built on the CPU into reused
// arrays and streamed each frame.

#include "platform/render/CameraView.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GlProgram.h"
#include "platform/render/QuadStream.h"
#include "platform/render/SceneWalk.h"
#include "platform/render/TextLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qs::render {

class BillboardPass {
public:
    // Builds the programs and streams, unless done already.
    bool Init(std::string& error);
    // Init when needed, its failure logged once: the renderer's start leaves the pass until it has
    // something to draw or the first frame has been shown, since the first frame seldom draws any.
    bool Ready();
    void Draw(const SceneWalk& walk, const CameraView& view, const FontAtlas& atlas, GLuint atlasTexture);

private:
    struct ParticleVertex {
        float cx, cy, cz;
        float corner[2];
        float size;
        uint8_t color[4];
    };
    struct TextVertex {
        float x, y, z;
        float u, v;
        uint8_t color[4];
        uint8_t outline[4];
    };
    void DrawParticles(const SceneWalk& walk, const CameraView& view);
    void DrawTexts(const SceneWalk& walk, const CameraView& view, const FontAtlas& atlas,
                   GLuint atlasTexture);

    bool built = false;
    bool failed = false;
    GlProgram particleProgram;
    GlProgram textProgram;
    QuadStream particleStream;
    QuadStream textStream;
    std::vector<ParticleVertex> particleVertices;
    std::vector<TextVertex> textVertices;
    TextLayout layout;
    struct {
        GLint viewProj, right, up;
    } pu{};
    struct {
        GLint viewProj, atlas, outlineWidth;
    } tu{};
};

} // namespace qs::render
