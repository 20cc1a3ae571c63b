#pragma once
// A crane's own truck: called when the crane's stock is down to one, it is loaded with two containers,
// drives from its parking point to the crane, hands them over one after the other and drives back.

#include "assets/ComponentItem.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

#include <vector>

class Container;
class CraneView;

class TruckView : public ComponentItem {
public:
    static constexpr float DRIVE_SECONDS = 0.5f;
    static constexpr float HAND_OVER_SECONDS = 0.5f;
    static constexpr float PUT_INTERVAL = 0.1f;
    static constexpr float CONTAINER_HEIGHT = 1.8f;
    static constexpr int LOAD = 2;

    void SetGO(qs::GameObject* itemGO);
    void SetPos(qs::Vec3 _defaultPos, qs::Vec3 _transPos);
    void SetCraneView(CraneView* view) { craneView = view; }
    // Loads and drives to the crane, unless the load of a trip is still on the truck: the crane asks
    // again while its stock plus what is on the way stays at one, so a call during the drive out is
    // the same trip. Whether a trip started.
    bool TransContainer();
    void RefreshSpeed();
    void ContainerPutToCrane();
    void Shipment();
    void ClearAllContainer();
    void Clear();
    void Show() override;
    void ClearData() override;
    // Makes `count` hand-over routine frames at once, which then wait in the routines' frame pool: a
    // truck hands over one load at a time, so with one for each truck no hand-over allocates.
    static void MakeHandOversAhead(size_t count);

    qs::Ref<qs::GameObject> ItemGO;
    qs::Transform* containerBaseRoot = nullptr;
    std::vector<Container*> containerList;
    qs::Vec3 defaultPos{};
    qs::Vec3 transPos{};
    CraneView* craneView = nullptr;
    qs::RoutineHandle putContainer;
    qs::Tween moveTW;
    qs::Tween rotateTW;
    float putInterval = PUT_INTERVAL;
    float containerHight = CONTAINER_HEIGHT;

private:
    qs::Quat turnFrom{};
    qs::Quat turnTo{};
    float turnProgress = 0;

    friend struct TruckRoutines;
    // Starts turning to face `target` and driving there; with `handOverOnArrival` the hand-over starts
    // when the drive ends.
    void DriveTo(qs::Vec3 target, bool handOverOnArrival);
    void StartHandOver();
};
