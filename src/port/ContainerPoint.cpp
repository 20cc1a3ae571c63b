/*
 * Turns a slot's stack count into a landing height: a count of 2 gives 3.2 above the slot.
 */
#include "port/ContainerPoint.h"

qs::Vec3 ContainerPoint::GetPutPos() const {
    qs::GameObject* go = ItemGO.Get();
    qs::Vec3 base = go ? go->transform().position() : qs::Vec3{};
    return base + qs::Vec3::Up() * (STACK_STEP * static_cast<float>(containerCount));
}
