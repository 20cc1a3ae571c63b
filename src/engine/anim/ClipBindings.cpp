#include "engine/anim/ClipBindings.h"

#include "engine/core/Log.h"

namespace qs {

ClipBindings::Entry& ClipBindings::FindEntry(const std::shared_ptr<Clip>& clip) {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].clip == clip) {
            lastEntry = i;
            return entries[i];
        }
    }
    lastEntry = entries.size();
    entries.push_back(Entry{clip, {}});
    ++epoch;
    return entries.back();
}

GameObject* ClipBindings::Bind(Entry& entry, size_t curve, GameObject& root) {
    Node& node = entry.nodes[curve];
    if (GameObject* go = node.object.Get()) return go;
    const std::string& path = entry.clip->curves[curve].path;
    if (Transform* t = root.transform().Find(path)) {
        node.object = &t->gameObject();
        return node.object.Get();
    }
    if (!node.reported) {
        log::Warn("{}: clip '{}' animates '{}', which does not exist", root.name(), entry.clip->name, path);
        // One line per path, however many of its properties the clip animates.
        for (size_t i = 0; i < entry.nodes.size(); ++i)
            if (entry.clip->curves[i].path == path) entry.nodes[i].reported = true;
    }
    return nullptr;
}

void ClipBindings::Apply(const std::shared_ptr<Clip>& clip, float time, GameObject& root) {
    if (!clip || clip->curves.empty()) return;
    // `clip` may be the player's own, which activation code can switch to another: `held` keeps this one
    // alive from the first activation on. Nothing else that posing does runs other code.
    const Clip& posed = *clip;
    std::shared_ptr<Clip> held;
    Entry& entry = EntryFor(clip);
    const uint32_t startEpoch = epoch;
    const size_t count = posed.curves.size();
    // Curves added to the clip after it was bound get their nodes now.
    if (entry.nodes.size() != count) entry.nodes.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const Curve& curve = posed.curves[i];
        GameObject* go = Bind(entry, i, root);
        if (go == nullptr) continue;
        switch (curve.property) {
        case CurveProperty::Position:
            go->transform().SetLocalPosition(curve.Sample(time));
            break;
        case CurveProperty::Rotation:
            go->transform().SetLocalEulerAngles(curve.Sample(time));
            break;
        case CurveProperty::Scale:
            go->transform().SetLocalScale(curve.Sample(time));
            break;
        case CurveProperty::Active:
            if (!held) held = clip;
            go->SetActive(curve.SampleActive(time));
            if (epoch != startEpoch) return;
            break;
        }
    }
}

} // namespace qs
