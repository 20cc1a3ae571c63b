#include "platform/render/SceneWalk.h"

#include "engine/fx/ParticleEffect.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/Shape.h"

namespace qs::render {

SceneWalk::SceneWalk() {
    opaque.reserve(4096);
    transparent.reserve(512);
    effects.reserve(256);
    texts.reserve(256);
}

void SceneWalk::Collect(const Scene& scene) {
    opaque.clear();
    transparent.clear();
    effects.clear();
    texts.clear();
    const Mat4 identity;
    for (const auto& root : scene.Roots())
        Visit(*root, identity, false);
}

void SceneWalk::Visit(const GameObject& go, const Mat4& parent, bool water) {
    if (go.IsDestroyed() || !go.activeInHierarchy() || RectTransform::Of(go) != nullptr) return;
    const Transform& t = go.transform();
    const Mat4 world = parent * Trs(t.localPosition(), t.localRotation(), t.localScale());
    water = water || go.name() == SEA_NAME;
    for (const auto& c : go.Components()) {
        if (c->IsDestroyed() || !c->enabled()) continue;
        if (const auto* shape = dynamic_cast<const Shape*>(c.get())) {
            (shape->color.a < 0.999f ? transparent : opaque).push_back({shape, world, water});
        } else if (const auto* effect = dynamic_cast<const ParticleEffect*>(c.get())) {
            if (effect->ParticleCount() > 0) effects.push_back(effect);
        } else if (const auto* text = dynamic_cast<const Text3D*>(c.get())) {
            if (!text->text.empty())
                texts.push_back(
                    {text, TransformPoint(world, {}), Length(TransformDirection(world, Vec3::Up()))});
        }
    }
    for (int i = 0; i < t.childCount(); ++i)
        Visit(t.GetChild(i)->gameObject(), world, water);
}

} // namespace qs::render
