/*
 * Runs a truck's round trip: TransContainer loads it and starts the drive out, the end of that
 * drive starts the hand-over routine, and the routine sends the truck back. containerList ties the
 * steps together: no new trip starts until it is empty, and it shrinks as containers reach the
 * crane or the truck is cleared. Both drive tweens run at one speed, taken from the crane and the
 * reward multiplier.
 */
#include "port/TruckView.h"

#include "boosts/FlyRewardMgr.h"
#include "frame/CoDelegator.h"
#include "port/Container.h"
#include "port/ContainerMgr.h"
#include "port/CraneInfo.h"
#include "port/CraneView.h"
#include "port/TruckMgr.h"

struct TruckRoutines {
    // Launches from the top of the stack down, one every putInterval. With two containers that is
    // at 0 and 0.1 s, and the drive back starts at 0.2 s. Launching doesn't shorten the list;
    // ContainerPutToCrane does that for each arrival.
    static qs::Routine CoPutContainer(TruckView* truck) {
        for (int i = static_cast<int>(truck->containerList.size()) - 1; i >= 0; --i) {
            CraneView* crane = truck->craneView;
            // Crane and list are read afresh after each wait, since an arrival may have shortened
            // the list meanwhile.
            if (crane == nullptr || i >= static_cast<int>(truck->containerList.size())) break;
            qs::Vec3 target = crane->GetNextPutContainerPos();
            truck->containerList[static_cast<size_t>(i)]->PutToCrane(
                [truck] { truck->ContainerPutToCrane(); }, target, TruckView::HAND_OVER_SECONDS);
            crane->AddPrepareCount();
            co_await qs::WaitSeconds{truck->putInterval};
        }
        truck->putContainer = {};
        truck->DriveTo(truck->defaultPos, false);
    }
};

// The first object stays: while it is held, a later call changes nothing.
void TruckView::SetGO(qs::GameObject* itemGO) {
    if (ItemGO.Get() != nullptr) return;
    ItemGO = itemGO;
    containerBaseRoot = itemGO ? itemGO->transform().Find("Container") : nullptr;
}

void TruckView::SetPos(qs::Vec3 _defaultPos, qs::Vec3 _transPos) {
    defaultPos = _defaultPos;
    transPos = _transPos;
    if (qs::GameObject* go = ItemGO.Get()) go->transform().SetPosition(defaultPos);
}

void TruckView::Shipment() {
    int level = craneView && craneView->info ? craneView->info->Level : 0;
    for (int i = 0; i < LOAD; ++i) {
        Container* c = ContainerMgr::Instance().GetContainer(level, containerBaseRoot);
        if (qs::GameObject* go = c->ItemGO.Get()) {
            go->transform().SetLocalPosition(qs::Vec3::Zero());
            go->transform().SetLocalRotation(qs::Quat::Identity());
        }
        // The height comes from the count before the push: the first container sits at 0, the
        // second at 1.8. It is set after the position is zeroed, which would otherwise undo it.
        c->SetLocalY(containerHight * static_cast<float>(containerList.size()));
        containerList.push_back(c);
    }
}

void TruckView::DriveTo(qs::Vec3 target, bool handOverOnArrival) {
    qs::GameObject* go = ItemGO.Get();
    if (go == nullptr) return;
    qs::Vec3 from = go->transform().position();
    // Height is left out, so the truck turns level even when the two points differ in y.
    qs::Vec3 dir{target.x - from.x, 0, target.z - from.z};
    turnFrom = go->transform().rotation();
    // A target almost straight above, below or at the truck gives no direction to face, so the old
    // heading is kept.
    turnTo = qs::Length(dir) > 1e-4f ? qs::LookRotation(dir) : turnFrom;
    turnProgress = 0;
    moveTW.Kill(false);
    rotateTW.Kill(false);
    // The turn takes the shortest way round, from the truck's heading to the new one.
    rotateTW = qs::TweenFloat([this] { return turnProgress; },
                              [this](float t) {
                                  turnProgress = t;
                                  if (qs::GameObject* g = ItemGO.Get())
                                      g->transform().SetRotation(qs::Slerp(turnFrom, turnTo, t));
                              },
                              1.0f, DRIVE_SECONDS, go);
    moveTW = qs::TweenPosition(go, target, DRIVE_SECONDS);
    if (handOverOnArrival)
        moveTW.OnComplete([this] {
            moveTW = {};
            StartHandOver();
        });
    else
        moveTW.OnComplete([this] { moveTW = {}; });
    // The new tweens know nothing of the current speed until this call. With a base of 2 and a
    // multiplier of 1, the 0.5 s drive takes 0.25 s.
    RefreshSpeed();
}

void TruckView::MakeHandOversAhead(size_t count) {
    // Held together, so that each takes a frame of its own.
    std::vector<qs::Routine> ahead;
    ahead.reserve(count);
    // The null truck does no harm as these routines are never started; they are dropped together
    // when the function ends.
    for (size_t i = 0; i < count; ++i)
        ahead.push_back(TruckRoutines::CoPutContainer(nullptr));
}

void TruckView::StartHandOver() {
    putContainer = CoDelegator::StartRoutine(TruckRoutines::CoPutContainer(this));
}

bool TruckView::TransContainer() {
    // Only the load counts, not the drive back: a trip may start while the truck is still
    // returning, and DriveTo then sets off from where it is.
    if (!containerList.empty()) return false;
    Shipment();
    DriveTo(transPos, true);
    return true;
}

void TruckView::RefreshSpeed() {
    float base = craneView ? craneView->baseSpeed : 2.0f;
    float scale = base * FlyRewardMgr::Instance().SpeedMultiplier();
    if (moveTW.IsActive()) moveTW.SetTimeScale(scale);
    if (rotateTW.IsActive()) rotateTW.SetTimeScale(scale);
}

void TruckView::ContainerPutToCrane() {
    if (craneView != nullptr) craneView->AddContainer();
    if (containerList.empty()) return;
    // The routine launches from the back of the list with equal flight times, so the back one is
    // the one that has arrived.
    Container* arrived = containerList.back();
    containerList.pop_back();
    ContainerMgr::Instance().RecycleContainer(arrived);
}

void TruckView::ClearAllContainer() {
    for (Container* c : containerList)
        ContainerMgr::Instance().RecycleContainer(c);
    containerList.clear();
}

void TruckView::Clear() {
    ClearAllContainer();
    moveTW.Kill(false);
    rotateTW.Kill(false);
    moveTW = {};
    rotateTW = {};
    CoDelegator::StopRoutine(putContainer);
    putContainer = {};
    craneView = nullptr;
    // The truck goes back to the pool last, when it no longer holds cargo, tweens, a routine or a
    // crane from this use.
    TruckMgr::Instance().RecycleTruck(this);
}

void TruckView::Show() {
    ComponentItem::Show();
    if (qs::GameObject* go = ItemGO.Get()) go->SetActive(true);
}

void TruckView::ClearData() {
    ComponentItem::ClearData();
    if (qs::GameObject* go = ItemGO.Get()) go->SetActive(false);
}
