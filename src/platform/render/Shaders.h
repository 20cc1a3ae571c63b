#pragma once
// GLSL ES 3.00 sources of the renderer's programs, each the list of pieces it is built from.

#include <span>

namespace qs::render::shaders {

using Source = std::span<const char* const>;

// Lit, flat-shaded solids with sun, sky light, soft shadows and haze; the sea's program adds its moving
// surface, lit per pixel.
extern const Source MESH_VS;
extern const Source MESH_FS;
extern const Source SEA_VS;
extern const Source SEA_FS;
// Depth only, from the sun, for the shadow map.
extern const Source DEPTH_VS;
extern const Source DEPTH_FS;
// Camera-facing particle quads, soft round dots.
extern const Source PARTICLE_VS;
extern const Source PARTICLE_FS;
// Camera-facing world texts from the glyph atlas, with an outline.
extern const Source WORLD_TEXT_VS;
extern const Source WORLD_TEXT_FS;
// The UI: rounded rectangles with smooth edges, sprites, and text from the glyph atlas.
extern const Source UI_VS;
extern const Source UI_FS;

} // namespace qs::render::shaders
