#pragma once
// The sun's shadow map: a depth texture seen from the sun, fitted round the part of the camera's view
// where shadows matter. The fit is a sphere round that slice of the view, with its centre moved in
// whole texels, so shadow edges stay still while the camera pans, turns or zooms. Two maps of one
// size: the frame's, and one of the casters that stand still (see ShadowCache), which the frame's
// starts from.

#include "platform/render/Gl.h"
#include "platform/render/Mat4.h"

namespace qs::render {

struct ShadowFit {
    Vec3 cameraPosition;
    Quat cameraRotation;
    float fieldOfView = 60; // vertical, degrees
    float aspect = 1;
    float nearPlane = 0.3f;
    float farPlane = 1000;
};

class ShadowMap {
public:
    // Fine enough that the cranes' lattices still show in their shadows.
    static constexpr int SIZE = 1024;
    // How far apart the lit solids' shadow taps are, in texels: within the bilinear filter's reach, so
    // an edge is as soft as a texel and a half rather than blocky.
    static constexpr float TAP_TEXELS = 0.5f;
    // Shadows are cast within this distance of the camera.
    static constexpr float DISTANCE = 180.0f;

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool Init();
    // The sun's view and projection for a camera; `towardsSun` is a unit vector.
    static Mat4 Fit(const ShadowFit& view, Vec3 towardsSun);

    enum class Map { Frame, Still };
    enum class Start { Cleared, FromStill };

    // Binds a map as the target, cleared or (the frame's) a copy of the still one; the caller draws
    // the casters.
    void Begin(Map map, Start start = Start::Cleared) const;
    GLuint texture(Map map) const { return targets[Index(map)].depthTexture; }

private:
    struct Target {
        GLuint framebuffer = 0;
        GLuint depthTexture = 0;
    };
    static int Index(Map map) { return map == Map::Frame ? 0 : 1; }
    static bool InitTarget(Target& target);

    Target targets[2];
};

} // namespace qs::render
