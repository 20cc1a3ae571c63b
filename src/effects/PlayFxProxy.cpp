/*
 * Takes effects from the object pool, places them and books their return with the delay timer. The
 * callbacks hold a Ref and check it, since the object may be gone by the time they run.
 */
#include "effects/PlayFxProxy.h"

#include "assets/ObjectPool.h"
#include "effects/TimeDelayCtrl.h"
#include "engine/tween/Tween.h"

namespace {
void RecycleEffect(qs::Ref<qs::GameObject> fx) {
    if (qs::GameObject* go = fx.Get()) ObjectPool::Instance().Recycle(go, true);
}

qs::GameObject* Place(std::string_view name, qs::Vec3 pos, qs::Vec3 angle) {
    qs::GameObject* go = ObjectPool::Instance().Get(PlayFxProxy::FOLDER, name, false);
    if (go == nullptr) return nullptr;
    go->transform().SetPosition(pos);
    go->transform().SetEulerAngles(angle);
    return go;
}
} // namespace

qs::GameObject* PlayFxProxy::PlayFx(std::string_view name, qs::Vec3 pos, qs::Vec3 angle, float durTime) {
    qs::GameObject* go = ObjectPool::Instance().Get(FOLDER, name, false);
    if (go == nullptr) return nullptr;
    qs::Ref<qs::GameObject> fx = go;
    TimeDelayCtrl::Instance()->AddDelay(durTime, [fx] { RecycleEffect(fx); });
    go->transform().SetPosition(pos);
    go->transform().SetEulerAngles(angle);
    return go;
}

// Three stages follow one another: wait, fade, wait again. With times of 2, 1 and 3 seconds the
// effect goes back after about 6.
qs::GameObject* PlayFxProxy::PlayFx_SlowClear(std::string_view name, qs::Vec3 pos, qs::Vec3 angle,
                                              float durTime, float slowClearTime, float longTime) {
    qs::GameObject* go = Place(name, pos, angle);
    if (go == nullptr) return nullptr;
    qs::Ref<qs::GameObject> fx = go;
    TimeDelayCtrl::Instance()->AddDelay(durTime, [fx, slowClearTime, longTime] {
        qs::GameObject* obj = fx.Get();
        auto* effect = obj ? obj->GetComponent<qs::ParticleEffect>() : nullptr;
        // With nothing to fade, the object goes back at once.
        if (effect == nullptr) {
            RecycleEffect(fx);
            return;
        }
        // The object will be reused, so its emission rate is noted before the fade and restored
        // before recycling; otherwise the next user would get an effect that emits nothing.
        float start = effect->emissionRateMultiplier();
        qs::TweenFloat([effect] { return effect->emissionRateMultiplier(); },
                       [effect](float m) { effect->SetEmissionRateMultiplier(m); }, 0.0f, slowClearTime,
                       effect)
            .OnComplete([fx, effect, start, longTime] {
                // Emission is now zero; this wait lets particles already emitted finish.
                TimeDelayCtrl::Instance()->AddDelay(longTime, [fx, start] {
                    qs::GameObject* o = fx.Get();
                    if (o == nullptr) return;
                    if (auto* e = o->GetComponent<qs::ParticleEffect>()) e->SetEmissionRateMultiplier(start);
                    RecycleEffect(fx);
                });
                (void)effect;
            });
    });
    return go;
}

void PlayFxProxy::PlayFx(qs::ParticleEffect* particleSystem) {
    if (particleSystem != nullptr) particleSystem->Play();
}
