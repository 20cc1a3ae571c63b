#pragma once
// The scene of one world and the nodes the port places its objects under.

#include "engine/scene/GameObject.h"

#include <vector>

class WorldInfo;

class WorldView {
public:
    explicit WorldView(qs::GameObject* itemgo);

    qs::Transform* GetCranePoint(int index) const;
    // The world's first entry since it was bought: its unlockable scenery is hidden now and drops in
    // after `delay` seconds (when the switch's cover begins to lift).
    void PlayUnlockAnim(float delay);

    qs::Ref<qs::GameObject> ItemGO;
    WorldInfo* worldInfo = nullptr;
    qs::Transform* ShipRoot = nullptr;
    qs::Transform* CraneRoot = nullptr;
    qs::Transform* OtherRoot = nullptr;
    std::vector<qs::Transform*> cranePointList;
};
