#pragma once
// One ship of the line: it sails along -x, closing up to the ship ahead, carries its cargo in stacks on
// its deck slots, and leaves the line past x = -180.

#include "assets/BaseComponentPool.h"
#include "assets/ComponentItem.h"
#include "engine/content/Template.h"
#include "engine/scene/GameObject.h"
#include "port/ContainerPoint.h"

#include <vector>

class Container;

class ShipView : public ComponentItem {
public:
    static constexpr float BASE_SPEED = 2;
    static constexpr float MAX_SPEED = 10;
    static constexpr float CATCH_UP_RANGE = 30;
    static constexpr float BASE_Y = -8.43f;
    static constexpr float LEAVE_X = -180;

    void SetGO(qs::GameObject* go);
    void InitContainerPoint();
    // The deck slots of a ship of this model.
    static int SlotCount(const qs::GameObject& ship);
    // The same, read from the model's template, before any copy of it is made.
    static int SlotCount(const qs::TemplateNode& ship);
    // Room for a deck of `slots` slots with full stacks, made ahead.
    void ReserveSlots(int slots);
    void ClearContainerPoint();
    void SetPosX(float x);
    float PosX() const;
    void m_Update();
    void CheckSpeed();
    bool CheckIsInPutRange(float checkX) const;
    // The slot a crane at `cranePos` fills next: nearest, counting each container already on a slot
    // as two units further; full slots are skipped.
    ContainerPoint* GetContainerPoint(qs::Vec3 cranePos);
    void PutContainer(qs::Transform* startPos, int level, double reward);
    int GetContainerCount() const { return static_cast<int>(containerList.size()); }
    void ShowContainerEffect();
    void RecycleAllContainer();
    void ResetContainerPoint();
    void Clear();
    void Show() override;
    void ClearData() override;

    // The model number n of "ship_0n".
    int model = 0;
    qs::Ref<qs::GameObject> ItemGO;
    qs::Transform* PutRangeUp = nullptr;
    qs::Transform* PutRangeDown = nullptr;
    qs::Transform* ShipRangeUp = nullptr;
    qs::Transform* ShipRangeDown = nullptr;
    qs::Vec3 angle{0, -90, 0};
    float baseSpeed = BASE_SPEED;
    float base_y = BASE_Y;
    bool isShow = false;
    float speed = BASE_SPEED;
    ShipView* preShip = nullptr;
    std::vector<Container*> containerList;
    std::vector<ContainerPoint*> containerPointList;
    BaseComponentPool<ContainerPoint> containerPointPool;

private:
    // How many containers at the front of containerList have landed. Containers all fly at one speed,
    // so they land in the order they were put, and a landed one is never put again while on the ship.
    size_t landedFront = 0;
};
