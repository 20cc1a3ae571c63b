#pragma once
// A container slot on a ship's deck: a stack of at most five containers.

#include "assets/ComponentItem.h"
#include "engine/scene/GameObject.h"

class ContainerPoint : public ComponentItem {
public:
    static constexpr int MAX_COUNT = 5;
    static constexpr float STACK_STEP = 1.6f;

    void SetGO(qs::Transform* node) {
        ItemGO = node ? &node->gameObject() : nullptr;
        containerCount = 0;
    }
    void Reset() { containerCount = 0; }
    void PutContainer() { ++containerCount; }
    // Where the next container of the stack lands: the slot's position, raised per container counted.
    qs::Vec3 GetPutPos() const;
    float GetContainScore() const { return containerCountWeight * static_cast<float>(containerCount); }
    bool IsMax() const { return containerCount > MAX_COUNT - 1; }

    qs::Ref<qs::GameObject> ItemGO;
    int containerCount = 0;
    float containerCountWeight = 2;
};
