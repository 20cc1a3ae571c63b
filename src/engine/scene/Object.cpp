#include "engine/scene/Object.h"

namespace qs {

// The tables are never freed: objects destroyed while the program ends may still reach them.
std::vector<uint32_t>& Object::Slots() {
    static auto* slots = new std::vector<uint32_t>();
    return *slots;
}

std::vector<uint32_t>& Object::FreeSlots() {
    static auto* freeSlots = new std::vector<uint32_t>();
    return *freeSlots;
}

Object::Object() {
    auto& freeSlots = FreeSlots();
    auto& slots = Slots();
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots.size());
        slots.push_back(1);
        generations = slots.data();
    }
    generation = slots[slot];
}

Object::~Object() {
    MarkDestroyed();
    FreeSlots().push_back(slot);
}

void Object::MarkDestroyed() {
    if (destroyed) return;
    destroyed = true;
    ++Slots()[slot];
}

} // namespace qs
