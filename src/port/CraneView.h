#pragma once
// A working crane on the quay. Driven by the events of its animation clips, it lifts a container from
// its stock to the hook ("Get"), and when a ship passes within reach it swings over and releases it
// onto the ship ("Put"), which pays on landing. Its own truck keeps the stock filled.

#include "assets/ComponentItem.h"
#include "engine/scene/GameObject.h"

namespace qs {
class AnimationPlayer;
class ParticleEffect;
} // namespace qs

class AnimCallback;
class CraneInfo;
class Container;
class ShipView;
class TruckView;

class CraneView : public ComponentItem {
public:
    static constexpr float CHECK_PUT_INTERVAL = 0.1f;
    static constexpr int STOCK_MAX = 3;
    // Stock boxes that pop in again, each after a delay, when the truck is called.
    static constexpr int RESTOCK_POPS = 2;
    static constexpr float RESTOCK_POP_DELAY = 0.2f;

    void SetGO(qs::GameObject* itemGO);
    void SetInfo(CraneInfo* _info);
    void m_Update();
    void RefreshSpeed();
    void ShowAdMoneyFX(bool isPlay);
    void ShowAdSpeedFX(bool isPlay);
    void PlayAddFx();
    void PlayMergeFX();

    // Animation events.
    void CraneGetStart() {}
    void CraneTryGet();
    void CraneGetOver() {}
    void CranePutStart() {}
    void CranePutOver();

    // For the truck.
    qs::Vec3 GetNextPutContainerPos() const;
    void AddPrepareCount() { ++prepareAddCount; }
    void AddContainer();

    void SetCanPutBox(bool can);
    void CheckCanPutBox();
    void RefreshShowContainer();
    void ClearData() override;

    qs::Ref<qs::GameObject> ItemGO;
    qs::AnimationPlayer* anim = nullptr;
    AnimCallback* animCallback = nullptr;
    qs::Ref<qs::GameObject> boxGO;
    qs::Transform* containerRoot = nullptr;
    qs::Transform* getContainerRoot = nullptr;
    qs::Ref<qs::GameObject> adMoneyFX;
    qs::Ref<qs::GameObject> adSpeedFX;
    CraneInfo* info = nullptr;
    TruckView* truck = nullptr;
    ShipView* targetShip = nullptr;
    bool CanPutBox = false;
    Container* getContainer = nullptr;
    int containerCount = STOCK_MAX;
    int prepareAddCount = 0;
    float baseSpeed = 2;
    float checkPutTimer = 0;
    float checkPutInterval = CHECK_PUT_INTERVAL;
    qs::Vec3 fxAngle{-90, 0, 0};

private:
    void SetStartPos();
    void SetTruckPos();
    void TransGetContainer();
    void GetContainerCallback();
    static void PlayEffect(const qs::Ref<qs::GameObject>& fx, bool isPlay);
};
