#pragma once
// Draws the solids of a collected scene: first their depth from the sun into the shadow map (those
// that cast shadows; what stands still comes from a map kept for it, see ShadowCache), then every
// shape lit, opaque ones first and see-through ones after, far to near. Shapes outside the camera's
// view (or, for the shadow map, the sun's) are skipped by their bounding spheres. Shapes of one mesh
// are drawn together, instanced: their world and normal matrices, colours and sea flags are streamed
// once a pass, so a port of thousands of shapes costs a few dozen draw calls. Opaque meshes and their
// instances go roughly near to far (by the far side of their bounds, so the ground and the sea come
// last), and the depth test spares the fragments they hide; the sea has a program of its own, so
// solids do not pay for its waves. The sea is drawn only over the rows the quay's boxes do not hide
// (SeaRows): multisampled, the rasterizer shades a fragment that fails the depth test as fully as one
// it keeps.

#include "platform/render/CameraView.h"
#include "platform/render/Frustum.h"
#include "platform/render/GlProgram.h"
#include "platform/render/Lighting.h"
#include "platform/render/MeshCache.h"
#include "platform/render/SceneWalk.h"
#include "platform/render/SeaRows.h"
#include "platform/render/ShadowCache.h"
#include "platform/render/ShadowMap.h"

#include <string>
#include <vector>

namespace qs::render {

class ScenePass {
public:
    ScenePass() = default;
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    bool Init(std::string& error);
    // Renders the casters' depth from the sun; leaves the shadow map's framebuffer bound.
    void DrawShadows(const SceneWalk& walk, const CameraView& view, const Lighting& light, uint64_t frame);
    // Draws the shapes lit into the bound framebuffer; `time` moves the sea.
    void DrawSolids(const SceneWalk& walk, const CameraView& view, const Lighting& light, float time,
                    uint64_t frame);
    // Draws the shapes of a window's 3D content lit by the sun from its UI direction, without shadows
    // or haze, depth-tested against each other only (the caller clears the depth first); returns how
    // many were drawn.
    size_t DrawModels(const SceneWalk& walk, const CameraView& view, const Lighting& light, uint64_t frame);

    MeshCache& Meshes() { return meshes; }
    size_t DrawCalls() const { return drawCalls; }
    // Shapes drawn lit in the last frame, after culling.
    size_t DrawnShapes() const { return drawnShapes; }

private:
    struct Instance {
        float model[16];
        // The normal matrix by columns; the first column's fourth value is 1 on the sea.
        float normal0[4];
        float normal1[3];
        float normal2[3];
        float color[4];
    };
    // A run of instances of one mesh.
    struct Batch {
        GpuMesh mesh;
        size_t first;
        size_t count;
        bool sea;
        // The nearest instance's depth.
        float depth;
    };
    struct Pending {
        GpuMesh mesh;
        const ShapeItem* item;
        float depth;
    };
    enum class Order { ByMeshNearFirst, BackToFront };
    // What a pending shape's depth is: none (the shadow map), the far side of its bounds along the
    // view, or its offset point along the view (see-through shapes).
    enum class Depth { None, FarSide, Offset };
    struct LitSettings {
        Vec3 sunDirection;
        bool shadows;
        bool haze;
        bool cullBackFaces;
        // The sea is left out of the rows the solids hide.
        bool trimSea;
        float time;
    };
    // The lit shapes of a walk (their meshes looked up), opaque ones first; returns how many were drawn.
    size_t DrawLit(const SceneWalk& walk, const CameraView& view, const Lighting& light,
                   const LitSettings& settings);
    // The lit programs' uniforms.
    struct LitUniforms {
        GLint viewProj, lightViewProj, normalBias, sunDirection, sunColor, skyAmbient, groundAmbient,
            shadowMap, shadowTexel, shadows, cameraPosition, fogColor, fogRange, time, sheenDirection;
    };
    static LitUniforms LitUniformsOf(const GlProgram& program);
    void SetLitUniforms(const GlProgram& program, const LitUniforms& at, const CameraView& view,
                        const Lighting& light, const LitSettings& settings) const;
    // Whether a shape goes into the shadow map.
    static bool Casts(const ShapeItem& item);
    enum class Build { CastersFirst, InOrder };
    // Looks up (building where needed) the mesh of every shape of a walk, once a frame: the shadow and
    // lit passes share them. CastersFirst builds new meshes in the order the shadow pass meets them.
    void LookUpMeshes(const SceneWalk& walk, uint64_t frame, Build build);
    // Adds the item when its mesh exists and its bounds meet the frustum.
    void Consider(const ShapeItem& item, const GpuMesh& mesh, const Frustum& frustum, Depth depth,
                  const CameraView* view);
    // Turns items into sorted instances and batches, and uploads the instances.
    void Prepare(Order order);
    // Draws the casters of one use into the bound shadow map.
    void DrawCasters(ShadowCache::Use use);
    // Works out the rows the sea may show in from the pending opaque shapes; false when it may show
    // anywhere.
    bool FindSeaRows(const CameraView& view);
    // Draws the batches with `solid`'s program, the sea's with `sea`'s (over `seaRuns` when given).
    void DrawBatches(const GlProgram& solid, const GlProgram& sea,
                     const std::vector<SeaRows::Run>* seaRuns = nullptr);

    GlProgram meshProgram;
    GlProgram seaProgram;
    GlProgram depthProgram;
    ShadowMap shadowMap;
    ShadowCache shadowCache;
    SeaRows seaRows;
    // The frame's casters in the sun's view, in the order given to the cache.
    std::vector<Pending> casters;
    // The map the lit pass samples: the still map itself when nothing moves.
    GLuint shadowTexture = 0;
    MeshCache meshes;
    // The meshes of the walk's opaque and see-through shapes, by their places in its lists.
    std::vector<GpuMesh> opaqueMeshes;
    std::vector<GpuMesh> transparentMeshes;
    // The walk and frame whose meshes the shadow pass looked up, for the lit pass that follows it.
    const SceneWalk* shadowedWalk = nullptr;
    uint64_t shadowedFrame = 0;
    GLuint instanceBuffer = 0;
    std::vector<Pending> pending;
    std::vector<Instance> instances;
    std::vector<Batch> batches;
    size_t drawCalls = 0;
    size_t drawnShapes = 0;

    LitUniforms u{};
    LitUniforms seaU{};
    GLint depthLightViewProj = -1;
    Mat4 lightViewProj;
};

} // namespace qs::render
