#pragma once
// Plays a pooled particle effect at a place for a while, then gives it back to the pool.

#include "engine/core/Math.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "frame/Singleton.h"

#include <string_view>

class PlayFxProxy : public Singleton<PlayFxProxy> {
public:
    static constexpr const char* FOLDER = "Particle";

    // The effect `name` from the pool at world position `pos`, turned by `angle` (Euler degrees),
    // back in the pool after `durTime` seconds of game time. The effect plays as it is activated.
    qs::GameObject* PlayFx(std::string_view name, qs::Vec3 pos, qs::Vec3 angle, float durTime);
    // The same, but after `durTime` the emission fades to nothing over `slowClearTime`, and `longTime`
    // later the effect goes back to the pool with its emission as it was.
    qs::GameObject* PlayFx_SlowClear(std::string_view name, qs::Vec3 pos, qs::Vec3 angle, float durTime,
                                     float slowClearTime, float longTime);
    void PlayFx(qs::ParticleEffect* particleSystem);
};
