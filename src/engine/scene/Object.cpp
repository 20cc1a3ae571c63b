#include "engine/scene/Object.h"

namespace qs {

std::vector<uint32_t>& Object::Slots() {
    static std::vector<uint32_t> slots;
    return slots;
}

std::vector<uint32_t>& Object::FreeSlots() {
    static std::vector<uint32_t> freeSlots;
    return freeSlots;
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
