/*
 * Draws the shapes of a walk with instancing, first as depth seen from the sun, then lit from the
 * camera. Each pass filters shapes through Consider into `pending`; Prepare sorts them and packs
 * them into instances and batches, and DrawBatches issues the draws. The passes share these lists
 * and the one instance buffer, so a pass must issue its draws before the next one fills them.
 * DrawShadows also leaves the meshes, the light's matrix and the shadow texture for DrawSolids,
 * and so comes before it in a frame.
 */
#include "platform/render/ScenePass.h"

#include "engine/visual/Shape.h"
#include "platform/render/Shaders.h"
#include "platform/render/StreamStorage.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace qs::render {
namespace {

// DrawLit binds the shadow map here and then makes unit 0 active again, so later texture binds do
// not replace it.
constexpr GLint SHADOW_UNIT = 2;
// A haze distance nothing reaches.
constexpr float NO_HAZE = 1e9f;

void SetVec3(GLint at, Vec3 v) {
    glUniform3f(at, v.x, v.y, v.z);
}

} // namespace

ScenePass::~ScenePass() {
    if (instanceBuffer != 0) glDeleteBuffers(1, &instanceBuffer);
}

bool ScenePass::Init(std::string& error) {
    if (!meshProgram.Build("mesh", shaders::MESH_VS, shaders::MESH_FS, error) ||
        !seaProgram.Build("sea", shaders::SEA_VS, shaders::SEA_FS, error) ||
        !depthProgram.Build("depth", shaders::DEPTH_VS, shaders::DEPTH_FS, error))
        return false;
    if (!shadowMap.Init()) {
        error = "the shadow map's framebuffer is incomplete";
        return false;
    }
    u = LitUniformsOf(meshProgram);
    seaU = LitUniformsOf(seaProgram);
    depthLightViewProj = depthProgram.Uniform("uLightViewProj");
    glGenBuffers(1, &instanceBuffer);
    // Room for a large scene up front; a larger one still works, at the cost of a reallocation.
    pending.reserve(8192);
    casters.reserve(8192);
    instances.reserve(8192);
    opaqueMeshes.reserve(8192);
    transparentMeshes.reserve(1024);
    batches.reserve(1024);
    return true;
}

ScenePass::LitUniforms ScenePass::LitUniformsOf(const GlProgram& p) {
    // Filled by position: the order here must match the fields of LitUniforms, or values land in
    // the wrong uniforms without an error.
    return {p.Uniform("uViewProj"),      p.Uniform("uLightViewProj"),  p.Uniform("uNormalBias"),
            p.Uniform("uSunDirection"),  p.Uniform("uSunColor"),       p.Uniform("uSkyAmbient"),
            p.Uniform("uGroundAmbient"), p.Uniform("uShadowMap"),      p.Uniform("uShadowTexel"),
            p.Uniform("uShadows"),       p.Uniform("uCameraPosition"), p.Uniform("uFogColor"),
            p.Uniform("uFogRange"),      p.Uniform("uTime"),           p.Uniform("uSheenDirection")};
}

// Turns `pending` into `instances` and `batches` and uploads the instances. Both callers skip it
// when `pending` is empty.
void ScenePass::Prepare(Order order) {
    if (order == Order::ByMeshNearFirst) {
        // Solids before water, then shapes of one mesh side by side so they can share a batch,
        // nearest first within the mesh.
        std::sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
            if (a.item->water != b.item->water) return b.item->water;
            if (a.mesh.vao != b.mesh.vao) return a.mesh.vao < b.mesh.vao;
            return a.depth < b.depth;
        });
    } else {
        // Blending needs what lies behind to be in the framebuffer already, so the farthest comes
        // first, whatever its mesh.
        std::sort(pending.begin(), pending.end(),
                  [](const Pending& a, const Pending& b) { return a.depth > b.depth; });
    }
    instances.clear();
    batches.clear();
    for (const Pending& p : pending) {
        Instance in;
        std::copy(p.item->model.m, p.item->model.m + 16, in.model);
        const Mat3 n = NormalMatrix(p.item->model);
        // The nine values of the normal matrix take slots of 4, 3 and 3 floats; the spare fourth
        // float of the first carries the water flag.
        in.normal0[0] = n.m[0], in.normal0[1] = n.m[1], in.normal0[2] = n.m[2];
        in.normal0[3] = p.item->water ? 1.0f : 0.0f;
        in.normal1[0] = n.m[3], in.normal1[1] = n.m[4], in.normal1[2] = n.m[5];
        in.normal2[0] = n.m[6], in.normal2[1] = n.m[7], in.normal2[2] = n.m[8];
        const Color c = p.item->shape->color;
        in.color[0] = c.r, in.color[1] = c.g, in.color[2] = c.b, in.color[3] = c.a;
        // Shapes with meshes A, A, B make two batches when sorted by mesh: A with first 0 and
        // count 2, B with first 2 and count 1. Back to front they make three batches of one, which
        // keeps the depth order exactly.
        if (batches.empty() || batches.back().mesh.vao != p.mesh.vao || batches.back().sea != p.item->water ||
            order == Order::BackToFront)
            batches.push_back({p.mesh, instances.size(), 0, p.item->water, p.depth});
        ++batches.back().count;
        instances.push_back(in);
    }
    // Nearest meshes first, the sea after every solid.
    if (order == Order::ByMeshNearFirst)
        std::sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
            if (a.sea != b.sea) return b.sea;
            return a.depth < b.depth;
        });
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // New storage each time: the draws of the previous pass keep theirs.
    StreamBufferData(GL_ARRAY_BUFFER, instances.data(), instances.size() * sizeof(Instance));
}

// Draws what Prepare left, with uniforms the caller has already set. A null `seaRuns` draws the
// sea whole; an empty list draws none of the sea.
void ScenePass::DrawBatches(const GlProgram& solid, const GlProgram& sea,
                            const std::vector<SeaRows::Run>* seaRuns) {
    constexpr GLsizei stride = sizeof(Instance);
    GLint viewport[4] = {0, 0, 0, 0};
    // glScissor counts from the window's corner and the runs from the viewport's, so the
    // viewport's origin is added to them below.
    if (seaRuns != nullptr) glGetIntegerv(GL_VIEWPORT, viewport);
    const GlProgram* current = nullptr;
    for (const Batch& b : batches) {
        const GlProgram* program = b.sea ? &sea : &solid;
        if (program != current) {
            program->Use();
            current = program;
        }
        glBindVertexArray(b.mesh.vao);
        // The array buffer binding is not part of the vertex array, and the pointer calls below
        // take whichever buffer is bound.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // GL ES 3.0 has no draw call that starts at a given instance, so the attributes are
        // pointed at the batch's first one instead, anew for each batch.
        const size_t base = b.first * sizeof(Instance);
        // A matrix attribute takes one location a column: 2 to 5, each column 16 bytes after the
        // last.
        for (GLuint column = 0; column < 4; ++column)
            glVertexAttribPointer(
                2 + column, 4, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<const void*>(base + offsetof(Instance, model) + column * 16));
        auto at = [&](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, normal0)));
        glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, normal1)));
        glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, normal2)));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
        const auto draw = [&] {
            glDrawElementsInstanced(GL_TRIANGLES, b.mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(b.count));
            // Counts GL calls, not batches: a sea batch cut into three runs adds three.
            ++drawCalls;
        };
        if (b.sea && seaRuns != nullptr) {
            glEnable(GL_SCISSOR_TEST);
            for (const SeaRows::Run& run : *seaRuns) {
                // With the viewport at row 0, a run with first 200 and count 50 lets through rows
                // 200 to 249 over the full width.
                glScissor(viewport[0], viewport[1] + run.first, viewport[2], run.count);
                draw();
            }
            glDisable(GL_SCISSOR_TEST);
        } else {
            draw();
        }
    }
    glBindVertexArray(0);
}

// Water never casts, whatever its shape's flag says. LookUpMeshes and DrawShadows both ask here,
// so they agree on which shapes are casters.
bool ScenePass::Casts(const ShapeItem& item) {
    return item.shape->castShadow && !item.water;
}

// Fills the two mesh lists so that entry i belongs to item i of the walk's list. With CastersFirst
// the first pair of passes takes the casters and the second pair the others, so each shape is
// looked up once; with InOrder the last two passes take everything.
void ScenePass::LookUpMeshes(const SceneWalk& walk, uint64_t frame, Build build) {
    const std::vector<ShapeItem>& opaque = walk.Opaque();
    const std::vector<ShapeItem>& transparent = walk.Transparent();
    opaqueMeshes.resize(opaque.size());
    transparentMeshes.resize(transparent.size());
    auto lookUp = [&](const std::vector<ShapeItem>& items, std::vector<GpuMesh>& out, bool casters) {
        for (size_t i = 0; i < items.size(); ++i)
            if (build == Build::InOrder || Casts(items[i]) == casters) out[i] = meshes.Get(*items[i].shape, frame);
    };
    if (build == Build::CastersFirst) {
        lookUp(opaque, opaqueMeshes, true);
        lookUp(transparent, transparentMeshes, true);
    }
    lookUp(opaque, opaqueMeshes, false);
    lookUp(transparent, transparentMeshes, false);
}

// Adds the item to `pending` if it has a mesh and its bounding sphere meets the frustum. `view`
// may be null only with Depth::None. The item's address is kept, so the walk's lists must stay as
// they are until the draws are issued.
void ScenePass::Consider(const ShapeItem& item, const GpuMesh& mesh, const Frustum& frustum, Depth depth,
                         const CameraView* view) {
    if (mesh.vao == 0) return;
    Vec3 centre;
    float radius = 0;
    PlaceSphere(item.model, mesh.centre, mesh.radius, centre, radius);
    if (!frustum.Sees(centre, radius)) return;
    float d = 0;
    // The distance along the view direction to the sphere's far side: a centre 10 ahead with
    // radius 2 gives 12. Broad ground around the camera, say 10 ahead with radius 50, gives 60 and
    // so comes after the small things standing on it.
    if (depth == Depth::FarSide)
        d = Dot(centre - view->position, view->forward) + radius;
    else if (depth == Depth::Offset)
        d = Dot(TransformPoint(item.model, item.shape->offset) - view->position, view->forward);
    pending.push_back({mesh, &item, d});
}

void ScenePass::DrawShadows(const SceneWalk& walk, const CameraView& view, const Lighting& light,
                            uint64_t frame) {
    // The count starts anew here and the later passes of the frame add to it.
    drawCalls = 0;
    ShadowFit fit{view.position, view.rotation, view.fieldOfView, view.aspect, view.nearPlane, view.farPlane};
    lightViewProj = ShadowMap::Fit(fit, light.sunDirection);
    LookUpMeshes(walk, frame, Build::CastersFirst);
    shadowedWalk = &walk;
    shadowedFrame = frame;
    pending.clear();
    // Tested against the sun's volume and not the camera's, since a shape out of view can still
    // throw its shadow into it.
    const Frustum sun = Frustum::Of(lightViewProj);
    const std::vector<ShapeItem>& opaque = walk.Opaque();
    for (size_t i = 0; i < opaque.size(); ++i)
        if (Casts(opaque[i])) Consider(opaque[i], opaqueMeshes[i], sun, Depth::None, nullptr);
    const std::vector<ShapeItem>& transparent = walk.Transparent();
    for (size_t i = 0; i < transparent.size(); ++i)
        if (Casts(transparent[i])) Consider(transparent[i], transparentMeshes[i], sun, Depth::None, nullptr);
    // Set aside because DrawCasters refills `pending` with a part of them. Their order must not
    // change from here on: UseOf(i) answers for the i-th caster added.
    casters.swap(pending);
    shadowCache.Begin(lightViewProj, frame);
    // The mesh's identity packs the vertex array above the index count: array 5 with 36 indices
    // gives 5 * 2^32 + 36.
    for (const Pending& p : casters)
        shadowCache.Add(p.item->shape, p.item->model,
                        (uint64_t{p.mesh.vao} << 32) | uint32_t(p.mesh.indexCount));
    const bool redrawStill = shadowCache.Finish();
    if (redrawStill) {
        shadowMap.Begin(ShadowMap::Map::Still);
        DrawCasters(ShadowCache::Use::Still);
    }
    // With no moving caster the still map is already the whole shadow, and the frame's map is left
    // alone.
    if (shadowCache.HasStill() && shadowCache.MovingCount() == 0) {
        shadowTexture = shadowMap.texture(ShadowMap::Map::Still);
        return;
    }
    // Moving casters are drawn over a copy of the still ones, or into a cleared map when there is
    // no still map.
    shadowMap.Begin(ShadowMap::Map::Frame,
                    shadowCache.HasStill() ? ShadowMap::Start::FromStill : ShadowMap::Start::Cleared);
    DrawCasters(ShadowCache::Use::Moving);
    shadowTexture = shadowMap.texture(ShadowMap::Map::Frame);
}

void ScenePass::DrawCasters(ShadowCache::Use use) {
    pending.clear();
    for (size_t i = 0; i < casters.size(); ++i)
        if (shadowCache.UseOf(i) == use) pending.push_back(casters[i]);
    // The map then stays as Begin left it.
    if (pending.empty()) return;
    Prepare(Order::ByMeshNearFirst);
    depthProgram.Use();
    glUniformMatrix4fv(depthLightViewProj, 1, GL_FALSE, lightViewProj.m);
    // Both faces write depth, so open shapes still cast; the slope bias keeps lit faces from
    // shadowing themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    // One program serves for both parameters, as Casts keeps water out of the list.
    DrawBatches(depthProgram, depthProgram);
    // Left on, it would shift the depths of the lit pass too.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void ScenePass::DrawSolids(const SceneWalk& walk, const CameraView& view, const Lighting& light, float time,
                           uint64_t frame) {
    const LitSettings port{.sunDirection = light.sunDirection,
                           .shadows = true,
                           .haze = true,
                           .cullBackFaces = true,
                           .trimSea = true,
                           .time = time};
    // The meshes DrawShadows looked up serve again if the walk and the frame are the same.
    // DrawModels refills the same lists without clearing this mark, so it must not run between the
    // two.
    if (shadowedWalk != &walk || shadowedFrame != frame) LookUpMeshes(walk, frame, Build::InOrder);
    // The lists are good for one use: another call looks its meshes up again.
    shadowedWalk = nullptr;
    drawnShapes = DrawLit(walk, view, light, port);
    meshes.Sweep(frame);
}

size_t ScenePass::DrawModels(const SceneWalk& walk, const CameraView& view, const Lighting& light,
                             uint64_t frame) {
    // Both faces: a window may mirror its content with a negative scale, which turns the winding over.
    const LitSettings window{.sunDirection = light.uiSunDirection,
                             .shadows = false,
                             .haze = false,
                             .cullBackFaces = false,
                             .trimSea = false,
                             .time = 0};
    LookUpMeshes(walk, frame, Build::InOrder);
    return DrawLit(walk, view, light, window);
}

// Gives `seaRows` the height of the sea and the boxes that may hide it; the runs come from its
// Finish. Needs the opaque shapes in `pending` and the viewport already set. False when no sea is
// in view.
bool ScenePass::FindSeaRows(const CameraView& view) {
    // The highest point of any of the sea's shapes, from the corners of their bounds. Order does not
    // matter: an opaque face nearer than the sea paints over it whether it comes before or after.
    float seaTop = -std::numeric_limits<float>::max();
    bool sea = false;
    for (const Pending& p : pending) {
        if (!p.item->water) continue;
        sea = true;
        // Each bit of `corner` picks the low or high end of one axis: 5 is binary 101, so high x,
        // low y, high z. All eight are tried because the model matrix may turn the bounds.
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 local{(corner & 1) ? p.mesh.hi.x : p.mesh.lo.x,
                             (corner & 2) ? p.mesh.hi.y : p.mesh.lo.y,
                             (corner & 4) ? p.mesh.hi.z : p.mesh.lo.z};
            seaTop = std::max(seaTop, TransformPoint(p.item->model, local).y);
        }
    }
    if (!sea) return false;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    seaRows.Begin(view.viewProjection, view.position, viewport[2], viewport[3], seaTop);
    // Only a box fills its bounds; the bounds of a rounder shape reach past its surface and would
    // count sea as hidden where it shows.
    for (const Pending& p : pending)
        if (!p.item->water && p.item->shape->kind == ShapeKind::Box)
            seaRows.AddBox(p.item->model, p.mesh.lo, p.mesh.hi);
    return true;
}

void ScenePass::SetLitUniforms(const GlProgram& program, const LitUniforms& at, const CameraView& view,
                               const Lighting& light, const LitSettings& settings) const {
    // glUniform calls write to the program in use, so this comes first.
    program.Use();
    glUniform1i(at.shadowMap, SHADOW_UNIT);
    glUniform1f(at.shadowTexel, ShadowMap::TAP_TEXELS / static_cast<float>(ShadowMap::SIZE));
    glUniform1f(at.shadows, settings.shadows ? 1.0f : 0.0f);
    glUniformMatrix4fv(at.viewProj, 1, GL_FALSE, view.viewProjection.m);
    glUniformMatrix4fv(at.lightViewProj, 1, GL_FALSE, lightViewProj.m);
    glUniform1f(at.normalBias, 0.06f);
    SetVec3(at.sunDirection, settings.sunDirection);
    SetVec3(at.sunColor, light.sunColor);
    SetVec3(at.skyAmbient, light.skyAmbient);
    SetVec3(at.groundAmbient, light.groundAmbient);
    SetVec3(at.cameraPosition, view.position);
    SetVec3(at.sheenDirection, light.sheenDirection);
    // The haze takes the background's colour, so that far shapes fade into the backdrop.
    glUniform3f(at.fogColor, view.background.r, view.background.g, view.background.b);
    // A far plane of 200 with a fogStart of 0.5 begins the haze at 100. Without haze both ends lie
    // out of reach, and still apart, so the range is not empty.
    if (settings.haze)
        glUniform2f(at.fogRange, view.farPlane * light.fogStart, view.farPlane * light.fogEnd);
    else
        glUniform2f(at.fogRange, NO_HAZE, 2 * NO_HAZE);
    glUniform1f(at.time, settings.time);
}

// Draws the opaque shapes, then the transparent ones over them, and returns how many shapes passed
// the frustum. The mesh lists must already match `walk`. Leaves blending off, depth writes on and
// texture unit 0 active.
size_t ScenePass::DrawLit(const SceneWalk& walk, const CameraView& view, const Lighting& light,
                          const LitSettings& settings) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    if (settings.cullBackFaces) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Meshes wind outwards in a left-handed frame, which the unmirrored projection shows clockwise.
        glFrontFace(GL_CW);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glDisable(GL_BLEND);

    glActiveTexture(GL_TEXTURE0 + SHADOW_UNIT);
    // Until DrawShadows has picked a map the frame's own is bound, so the sampler has a texture
    // even when the shadows are switched off.
    glBindTexture(GL_TEXTURE_2D,
                  shadowTexture != 0 ? shadowTexture : shadowMap.texture(ShadowMap::Map::Frame));
    SetLitUniforms(seaProgram, seaU, view, light, settings);
    SetLitUniforms(meshProgram, u, view, light, settings);

    const Frustum camera = Frustum::Of(view.viewProjection);
    pending.clear();
    const std::vector<ShapeItem>& opaque = walk.Opaque();
    for (size_t i = 0; i < opaque.size(); ++i)
        Consider(opaque[i], opaqueMeshes[i], camera, Depth::FarSide, &view);
    // Taken now, as `pending` is emptied for the transparent shapes.
    size_t drawn = pending.size();
    if (!pending.empty()) {
        const bool trim = settings.trimSea && FindSeaRows(view);
        Prepare(Order::ByMeshNearFirst);
        DrawBatches(meshProgram, seaProgram, trim ? &seaRows.Finish() : nullptr);
    }

    pending.clear();
    const std::vector<ShapeItem>& transparent = walk.Transparent();
    for (size_t i = 0; i < transparent.size(); ++i)
        Consider(transparent[i], transparentMeshes[i], camera, Depth::Offset, &view);
    drawn += pending.size();
    if (!pending.empty()) {
        Prepare(Order::BackToFront);
        glEnable(GL_BLEND);
        // Alpha has factors of its own to keep an opaque target opaque: source 0.5 over 1 gives
        // 0.5 + 1 * 0.5 = 1, where the colour's factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent shapes are still hidden by nearer solids, but do not hide one another.
        glDepthMask(GL_FALSE);
        DrawBatches(meshProgram, seaProgram);
        // glClear obeys the depth mask too, so it must not stay off.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glActiveTexture(GL_TEXTURE0);
    return drawn;
}

} // namespace qs::render
