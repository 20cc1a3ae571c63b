#pragma once
// GLSL ES 3.00 sources of the renderer's programs.

namespace qs::render::shaders {

// Lit, flat-shaded solids with sun, sky light, soft shadows, haze, and the sea's moving surface.
extern const char* const MESH_VS;
extern const char* const MESH_FS;
// Depth only, from the sun, for the shadow map.
extern const char* const DEPTH_VS;
extern const char* const DEPTH_FS;
// Camera-facing particle quads, soft round dots.
extern const char* const PARTICLE_VS;
extern const char* const PARTICLE_FS;
// Camera-facing world texts from the glyph atlas, with an outline.
extern const char* const WORLD_TEXT_VS;
extern const char* const WORLD_TEXT_FS;
// The UI: rounded rectangles with smooth edges, sprites, and text from the glyph atlas.
extern const char* const UI_VS;
extern const char* const UI_FS;

} // namespace qs::render::shaders
