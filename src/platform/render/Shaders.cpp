#include "platform/render/Shaders.h"

// Each program is a list of pieces that the compiler reads as one text: the version line first, then
// the snippets it shares with other programs, then its own lines.

namespace qs::render::shaders {
namespace {

const char* const VERSION = "#version 300 es\n";

// The per-instance world matrix by columns, at the attribute places 2 to 5 of every instanced mesh.
const char* const INSTANCE_MODEL = R"(
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
mat4 InstanceModel() {
    return mat4(aModel0, aModel1, aModel2, aModel3);
}
)";

// The sun, the sky and ground light, and the sun's shadow map looked up at vShadow.
const char* const LIGHTING = R"(
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform sampler2DShadow uShadowMap;
// The taps' spacing in the map's coordinates.
uniform float uShadowTexel;
// 0 where nothing casts shadows (3D content in windows): the sun reaches every face.
uniform float uShadows;

float SunVisibility() {
    if (vShadow.x <= 0.0 || vShadow.x >= 1.0 || vShadow.y <= 0.0 || vShadow.y >= 1.0 || vShadow.z >= 1.0)
        return 1.0;
    // Four filtered taps on a rotated grid: sixteen depth comparisons, an edge a few texels soft.
    vec2 o = vec2(uShadowTexel);
    float s = texture(uShadowMap, vec3(vShadow.xy + vec2(-0.6, -1.4) * o, vShadow.z));
    s += texture(uShadowMap, vec3(vShadow.xy + vec2(1.4, -0.6) * o, vShadow.z));
    s += texture(uShadowMap, vec3(vShadow.xy + vec2(0.6, 1.4) * o, vShadow.z));
    s += texture(uShadowMap, vec3(vShadow.xy + vec2(-1.4, 0.6) * o, vShadow.z));
    return s * 0.25;
}
)";

// How much of a pixel a glyph covers, from the atlas's distance value d (0.5 on the outline), a
// screen pixel wide at any scale; `grow` widens the glyph, for outlines.
const char* const GLYPH_COVERAGE = R"(
float GlyphCoverage(float d, float grow) {
    float w = max(fwidth(d), 1e-4);
    return clamp((d - 0.5 + grow) / w + 0.5, 0.0, 1.0);
}
)";


// The lit shapes' vertices; the sea's program reads them after "#define SEA", which hands its
// fragments the normal and colour to light per pixel under the waves. Solids are lit here: their faces
// are flat, so the sky and ground light and the unshadowed sun are the same at every point of a face
// (on smooth faces they follow the normal, as the fragments would), and the fewer values the
// rasterizer spreads over a triangle, the less it does per triangle and per pixel.
const char* const MESH_VS_MAIN = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
// Per instance, after the world matrix: the normal matrix's columns (the inverse transpose, which
// keeps normals perpendicular under uneven scale) with the sea flag in the first column's w, and the
// colour.
layout(location = 6) in vec4 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalBias;
out vec3 vWorld;
out vec3 vShadow;
#ifdef SEA
out vec3 vNormal;
out vec4 vColor;
#else
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
// The colour in the sky and ground light, with its alpha; what the sun adds where nothing shades it.
out vec4 vAmbientLit;
out vec3 vSunLit;
#endif
void main() {
    vec4 world = InstanceModel() * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(aNormal0.xyz, aNormal1, aNormal2) * aNormal);
    vWorld = world.xyz;
#ifdef SEA
    vNormal = n;
    vColor = aColor;
#else
    vAmbientLit = vec4(aColor.rgb * mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5), aColor.a);
    vSunLit = aColor.rgb * uSunColor * max(dot(n, uSunDirection), 0.0);
#endif
    // Looked up a little off the surface, so a face never shadows itself.
    vec4 ls = uLightViewProj * vec4(world.xyz + n * uNormalBias, 1.0);
    vShadow = ls.xyz / ls.w * 0.5 + 0.5;
    gl_Position = uViewProj * world;
}
)";

const char* const meshVs[] = {VERSION, INSTANCE_MODEL, MESH_VS_MAIN};
const char* const seaVs[] = {VERSION, "#define SEA\n", INSTANCE_MODEL, MESH_VS_MAIN};

// The lit shapes' fragments; with "#define SEA", the moving surface. Apart, the solids do not pay for
// the sea's waves: a software rasterizer runs both sides of a branch.
const char* const MESH_FS_BODY = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vShadow;
#ifdef SEA
in vec3 vNormal;
in vec4 vColor;
#else
in vec4 vAmbientLit;
in vec3 vSunLit;
#endif
)";

const char* const MESH_FS_MAIN = R"(
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uTime;
uniform vec3 uSheenDirection;
out vec4 fragColor;

void main() {
    float distance = length(uCameraPosition - vWorld);
#ifndef SEA
    vec3 color = vAmbientLit.rgb + vSunLit * (uShadows > 0.5 ? SunVisibility() : 1.0);
    float alpha = vAmbientLit.a;
#else
    vec3 n = normalize(vNormal);
    vec3 base = vColor.rgb;
    float alpha = vColor.a;
    vec3 toCamera = normalize(uCameraPosition - vWorld);
    // Its sides are lit as solids.
    bool water = n.y > 0.5;
    float crest = 0.0;
    if (water) {
        vec2 p = vWorld.xz;
        float t = uTime;
        // Three gentle swells crossing at angles; their slopes tilt the surface normal. Far away
        // they fade, so the horizon does not shimmer.
        vec2 d1 = vec2(0.8, 0.6), d2 = vec2(-0.45, 0.89), d3 = vec2(0.24, -0.97);
        float a1 = dot(d1, p) * 0.32 + t * 0.8;
        float a2 = dot(d2, p) * 0.55 + t * 1.15;
        float a3 = dot(d3, p) * 1.05 + t * 1.7;
        float fade = 1.0 - smoothstep(60.0, 220.0, distance);
        vec2 g = (d1 * 0.32 * 0.30 * cos(a1) + d2 * 0.55 * 0.12 * cos(a2) + d3 * 1.05 * 0.045 * cos(a3)) * fade;
        n = normalize(vec3(-g.x, 1.0, -g.y));
        crest = (sin(a1) * 0.5 + sin(a2) * 0.35 + sin(a3) * 0.15) * fade;
    }
    float ndl = max(dot(n, uSunDirection), 0.0);
    float sun = ndl * (uShadows > 0.5 ? SunVisibility() : 1.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 color = base * (ambient + uSunColor * sun);
    if (water) {
        // Sky reflected more at grazing angles, lighter crests, and glints that drift with the swell.
        float facing = max(dot(n, toCamera), 0.0);
        float fresnel = 0.02 + 0.98 * pow(1.0 - facing, 5.0);
        color = mix(color, uFogColor, clamp(fresnel * 0.55, 0.0, 0.5));
        color += vec3(0.02, 0.035, 0.035) * crest;
        vec3 r = reflect(-toCamera, n);
        float glint = pow(max(dot(r, uSheenDirection), 0.0), 160.0);
        color += vec3(0.8, 0.86, 0.82) * glint * 0.3 * (0.4 + 0.6 * sun / max(ndl, 0.001));
    }
#endif
    float fog = smoothstep(uFogRange.x, uFogRange.y, distance);
    color = mix(color, uFogColor, fog * 0.8);
    fragColor = vec4(color, alpha);
}
)";

const char* const meshFs[] = {VERSION, MESH_FS_BODY, LIGHTING, MESH_FS_MAIN};
const char* const seaFs[] = {VERSION, "#define SEA\n", MESH_FS_BODY, LIGHTING, MESH_FS_MAIN};

const char* const depthVs[] = {VERSION, INSTANCE_MODEL, R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * (InstanceModel() * vec4(aPosition, 1.0));
}
)"};

const char* const depthFs[] = {VERSION, R"(
precision mediump float;
void main() {}
)"};

const char* const particleVs[] = {VERSION, R"(
layout(location = 0) in vec3 aCenter;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = aCenter + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aSize;
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)"};

const char* const particleFs[] = {VERSION, R"(
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner) * 2.0;
    float a = vColor.a * (1.0 - smoothstep(0.45, 1.0, r));
    if (a <= 0.002) discard;
    fragColor = vec4(vColor.rgb * a, a);
}
)"};

const char* const worldTextVs[] = {VERSION, R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
void main() {
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)"};

const char* const worldTextFs[] = {VERSION, R"(
precision mediump float;
)", GLYPH_COVERAGE, R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
uniform sampler2D uAtlas;
uniform float uOutlineWidth;
out vec4 fragColor;
void main() {
    float d = texture(uAtlas, vUv).r;
    float fill = GlyphCoverage(d, 0.0) * vColor.a;
    float edge = GlyphCoverage(d, uOutlineWidth) * vOutline.a;
    vec4 c = vec4(vColor.rgb * fill, fill) + vec4(vOutline.rgb * edge, edge) * (1.0 - fill);
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)"};

const char* const uiVs[] = {VERSION, R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalfSize;
layout(location = 5) in vec3 aParams;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec2 vHalfSize;
out vec3 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vHalfSize = aHalfSize;
    vParams = aParams;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)"};

// vParams: corner radius in pixels, mode (0 plain, 1 sprite, 2 text, 3 a sprite's silhouette), edge
// softness in pixels.
const char* const uiFs[] = {VERSION, R"(
precision highp float;
)", GLYPH_COVERAGE, R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec2 vHalfSize;
in vec3 vParams;
uniform sampler2D uAtlas;
uniform sampler2D uSprite;
uniform float uAlphaCutoff;
out vec4 fragColor;
void main() {
    float mode = vParams.y;
    bool text = mode > 1.5 && mode < 2.5;
    bool sprite = mode > 0.5 && mode < 1.5;
    vec4 c = vColor;
    float coverage;
    // One look-up serves sprites and silhouettes: a software rasterizer runs every branch.
    vec4 spriteTexel = texture(uSprite, vUv);
    if (text) {
        coverage = GlyphCoverage(texture(uAtlas, vUv).r, 0.0);
    } else {
        // Signed distance to the rounded rectangle's edge, in pixels (negative inside).
        float r = min(vParams.x, min(vHalfSize.x, vHalfSize.y));
        vec2 q = abs(vLocal) - vHalfSize + vec2(r);
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        coverage = clamp(0.5 - dist / max(vParams.z, 1.0), 0.0, 1.0);
        if (sprite) c *= spriteTexel;
        else if (mode > 2.5) c.a *= spriteTexel.a;
    }
    float a = c.a * coverage;
    if (a <= uAlphaCutoff) discard;
    // Sprites are stored premultiplied by their alpha; vertex colours are not.
    vec3 rgb = sprite ? c.rgb * coverage * vColor.a : c.rgb * a;
    fragColor = vec4(rgb, a);
}
)"};

} // namespace

const Source MESH_VS = meshVs;
const Source SEA_VS = seaVs;
const Source MESH_FS = meshFs;
const Source SEA_FS = seaFs;
const Source DEPTH_VS = depthVs;
const Source DEPTH_FS = depthFs;
const Source PARTICLE_VS = particleVs;
const Source PARTICLE_FS = particleFs;
const Source WORLD_TEXT_VS = worldTextVs;
const Source WORLD_TEXT_FS = worldTextFs;
const Source UI_VS = uiVs;
const Source UI_FS = uiFs;

} // namespace qs::render::shaders
