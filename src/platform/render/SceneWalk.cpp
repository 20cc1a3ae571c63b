/*
 * Walks the object tree depth first and sorts live components into draw lists. Both entry points
 * empty the lists and hand over to the recursive Visit, which passes the world matrix and the
 * water flag down to the children. The lists hold plain pointers to components, so they must be
 * used before those components go away.
 */
#include "platform/render/SceneWalk.h"

#include "engine/fx/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/Shape.h"

namespace qs::render {

namespace {

// The product's order must match Visit's, or a subtree collected alone would be placed differently
// from a full walk.
Mat4 WorldOf(const Transform* t) {
    if (t == nullptr) return Mat4::Identity();
    return WorldOf(t->parent()) * Trs(t->localPosition(), t->localRotation(), t->localScale());
}

bool InSea(const Transform* t) {
    for (; t != nullptr; t = t->parent())
        if (t->gameObject().name() == SceneWalk::SEA_NAME) return true;
    return false;
}

} // namespace

// By default this reserves 4096 opaque and 512 see-through shapes; the lists can still grow past
// that.
SceneWalk::SceneWalk(size_t shapeCapacity, size_t effectCapacity) {
    opaque.reserve(shapeCapacity);
    transparent.reserve(shapeCapacity / 8);
    effects.reserve(effectCapacity);
    texts.reserve(effectCapacity);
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

void SceneWalk::CollectSubtree(const GameObject& root) {
    opaque.clear();
    transparent.clear();
    effects.clear();
    texts.clear();
    // Starts from the parent because Visit applies the root's own placement and name itself.
    const Transform* parent = root.transform().parent();
    Visit(root, WorldOf(parent), InSea(parent));
}

void SceneWalk::Visit(const GameObject& go, const Mat4& parent, bool water) {
    // Returning here drops the children too.
    if (go.IsDestroyed() || !go.activeInHierarchy() || RectTransform::Of(go) != nullptr) return;
    const Transform& t = go.transform();
    const Mat4 world = parent * Trs(t.localPosition(), t.localRotation(), t.localScale());
    water = water || go.name() == SEA_NAME;
    for (const auto& c : go.Components()) {
        if (c->IsDestroyed() || !c->enabled()) continue;
        // Alpha 0.99 counts as see-through, 0.999 and above as opaque.
        if (const auto* shape = dynamic_cast<const Shape*>(c.get())) {
            (shape->color.a < 0.999f ? transparent : opaque).push_back({shape, world, water});
        } else if (const auto* effect = dynamic_cast<const ParticleEffect*>(c.get())) {
            if (effect->ParticleCount() > 0) effects.push_back(effect);
        } else if (const auto* text = dynamic_cast<const Text3D*>(c.get())) {
            // Unrotated, a y scale of 2 under a parent's 3 gives a text scale of 6.
            if (!text->text.empty())
                texts.push_back(
                    {text, TransformPoint(world, {}), Length(TransformDirection(world, Vec3::Up()))});
        }
    }
    for (int i = 0; i < t.childCount(); ++i)
        Visit(t.GetChild(i)->gameObject(), world, water);
}

} // namespace qs::render
