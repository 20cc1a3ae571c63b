/*
 * Runs one crane as a loop driven by its animation events. CraneTryGet takes a container from the
 * stock and flies it to the hook, where GetContainerCallback swaps it for the hook's box; m_Update
 * looks for a ship in reach, and CranePutOver releases the load onto it. The truck refills the
 * stock through containerCount, the boxes present, and prepareAddCount, the boxes announced but
 * not yet landed. SetGO must run before SetInfo, which uses the parts it finds.
 */
#include "port/CraneView.h"

#include "assets/ObjectPool.h"
#include "boosts/FlyRewardMgr.h"
#include "camera/TransformHelper.h"
#include "effects/GetObjectProxy.h"
#include "effects/PlayFxProxy.h"
#include "effects/TimeDelayCtrl.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleEffect.h"
#include "port/AnimCallback.h"
#include "port/Container.h"
#include "port/ContainerMgr.h"
#include "port/CraneInfo.h"
#include "port/ShipMgr.h"
#include "port/TruckMgr.h"
#include "port/WorldMgr.h"

namespace {
constexpr float POP_DEGREE = 0.3f;
constexpr float POP_STEP = 0.15f;
// Distances from the crane at which its truck parks and loads.
constexpr float TRUCK_PARK = 20;
constexpr float TRUCK_LOAD = 13;

void PopIn(qs::GameObject* go) {
    TransformHelper::PuddingEffect(go, qs::Vec3::One(), qs::Vec3::Zero(), POP_DEGREE, POP_STEP,
                                   qs::Ease::InSine);
}
} // namespace

void CraneView::SetGO(qs::GameObject* itemGO) {
    ItemGO = itemGO;
    if (itemGO == nullptr) return;
    if (auto* proxy = itemGO->GetComponent<GetObjectProxy>()) boxGO = proxy->object1();
    anim = itemGO->GetComponentInChildren<qs::AnimationPlayer>(true);
    containerRoot = itemGO->transform().Find("Containers");
    getContainerRoot = itemGO->transform().Find("Get");
    animCallback = anim ? anim->gameObject().GetOrAddComponent<AnimCallback>() : nullptr;

    for (auto [name, slot] : {std::pair{"fx_ADMoney", &adMoneyFX}, std::pair{"fx_ADSpeed", &adSpeedFX}}) {
        qs::GameObject* fx =
            ObjectPool::Instance().Get(PlayFxProxy::FOLDER, name, &itemGO->transform(), true);
        if (fx != nullptr) fx->transform().SetLocalEulerAngles({-90, 0, 0});
        *slot = fx;
    }
    // The hook's box stays hidden until a container has flown to it.
    if (qs::GameObject* box = boxGO.Get()) box->SetActive(false);
    FlyRewardMgr& boosts = FlyRewardMgr::Instance();
    // A crane created while a boost runs did not get the message that opened it, so the current
    // state is applied here.
    ShowAdMoneyFX(boosts.DoubleIncomeOpen);
    ShowAdSpeedFX(boosts.BoostOpen);
    truck = TruckMgr::Instance().GetTruck();
    if (truck != nullptr) truck->SetCraneView(this);
    containerCount = STOCK_MAX;
    RefreshShowContainer();
    prepareAddCount = 0;
}

void CraneView::SetInfo(CraneInfo* _info) {
    info = _info;
    // Comes before SetTruckPos, which works from the crane's position.
    SetStartPos();
    if (info != nullptr) info->SetView(this);
    if (animCallback != nullptr) {
        animCallback->craneView = this;
        animCallback->AddCraneAnimKey();
    }
    SetCanPutBox(false);
    SetTruckPos();
    int level = info ? info->Level : 0;
    // Runs evenly from 2 at level 0 through 2.5 at level 4 to 3 at level 8.
    baseSpeed = 2 + (3 - 2) * (static_cast<float>(level) * 0.125f);
    RefreshSpeed();
}

void CraneView::SetStartPos() {
    qs::GameObject* go = ItemGO.Get();
    WorldView* world = WorldMgr::Instance().GetCurWorldView();
    if (go == nullptr || info == nullptr || info->cranePoint == nullptr || world == nullptr) return;
    int index = info->cranePoint->Index;
    if (qs::Transform* place = world->GetCranePoint(index)) go->transform().SetPosition(place->position());
    // Odd places are turned half round: place 3 faces the opposite way to place 4.
    go->transform().SetEulerAngles(index % 2 == 1 ? qs::Vec3{0, 180, 0} : qs::Vec3::Zero());
    PopIn(go);
}

void CraneView::SetTruckPos() {
    qs::GameObject* go = ItemGO.Get();
    if (go == nullptr || truck == nullptr) return;
    qs::Vec3 p = go->transform().position();
    qs::Vec3 f = qs::Vec3::Forward();
    // The truck stands on the side the crane's z points to; a z of exactly 0 counts as the
    // negative side.
    float side = p.z > 0 ? 1.0f : -1.0f;
    truck->SetPos(p + f * (TRUCK_PARK * side), p + f * (TRUCK_LOAD * side));
}

void CraneView::RefreshSpeed() {
    // Multiplies the base speed and not the current one, so repeated refreshes do not add up:
    // level 4 at a multiplier of 2 gives 5 each time.
    if (anim != nullptr) anim->speed = baseSpeed * FlyRewardMgr::Instance().SpeedMultiplier();
    if (truck != nullptr) truck->RefreshSpeed();
}

void CraneView::m_Update() {
    // Comes before the early return, so a container in flight keeps moving while the crane is due
    // to put.
    if (getContainer != nullptr) getContainer->m_Update(FlyRewardMgr::Instance().SpeedMultiplier());
    // Once a ship is in reach the search rests until CranePutOver clears the flag.
    if (CanPutBox) return;
    checkPutTimer += qs::Time::deltaTime;
    if (checkPutTimer > checkPutInterval) {
        CheckCanPutBox();
        checkPutTimer = 0;
    }
}

void CraneView::CheckCanPutBox() {
    qs::GameObject* go = ItemGO.Get();
    if (go == nullptr) return;
    float x = go->transform().position().x;
    ShipView* ship = ShipMgr::Instance().GetNearShip(x);
    bool can = ship != nullptr && ship->CheckIsInPutRange(x);
    // Remembered for the release, which happens later, when the clip reaches its put event.
    targetShip = can ? ship : nullptr;
    SetCanPutBox(can);
}

// Sets the flag and the animator's parameter together; writing CanPutBox alone would leave the
// clips out of step with the search.
void CraneView::SetCanPutBox(bool can) {
    CanPutBox = can;
    if (anim != nullptr) anim->SetBool("CanPut", can);
}

void CraneView::CraneTryGet() {
    WorldView* world = WorldMgr::Instance().GetCurWorldView();
    int level = info ? info->Level : 0;
    // A container already flying to the hook goes back; the new one takes its place.
    if (getContainer != nullptr) ContainerMgr::Instance().RecycleContainer(getContainer);
    getContainer = ContainerMgr::Instance().GetContainer(level, world ? world->OtherRoot : nullptr);
    if (containerRoot != nullptr)
        if (qs::Transform* top = containerRoot->GetChild(containerCount - 1))
            if (qs::GameObject* cgo = getContainer->ItemGO.Get())
                cgo->transform().SetPosition(top->position());
    qs::GameObject* box = boxGO.Get();
    getContainer->FlyToCrane([this] { GetContainerCallback(); }, box ? &box->transform() : nullptr);
    // The count stops at 1, so the last box stays visible: from 3, successive takes leave 2, 1, 1.
    if (containerCount > 1) {
        --containerCount;
        RefreshShowContainer();
    }
    // Calls the truck when one box is left and none is announced. After the truck announces a box,
    // the sum is above 1 and no further call is made.
    if (containerCount + prepareAddCount == 1) {
        // The pick-up places pop once a trip, not again for a call while the truck drives here.
        if (truck == nullptr || truck->TransContainer()) TransGetContainer();
    }
}

void CraneView::GetContainerCallback() {
    if (qs::GameObject* box = boxGO.Get()) box->SetActive(true);
    Container* flown = getContainer;
    // Cleared before the recycle, so neither m_Update nor the next CraneTryGet touches a container
    // that has gone back to the pool.
    getContainer = nullptr;
    ContainerMgr::Instance().RecycleContainer(flown);
}

void CraneView::TransGetContainer() {
    if (getContainerRoot == nullptr) return;
    for (int i = 0; i < RESTOCK_POPS && i < getContainerRoot->childCount(); ++i) {
        qs::GameObject* child = &getContainerRoot->GetChild(i)->gameObject();
        // Hidden at once by a zero scale, then popped in when the delay ends.
        child->transform().SetLocalScale(qs::Vec3::Zero());
        // The delayed call holds a reference it can check, since the object may be gone by then.
        qs::Ref<qs::GameObject> target = child;
        TimeDelayCtrl::Instance()->AddDelay(RESTOCK_POP_DELAY, [target] {
            if (qs::GameObject* g = target.Get()) PopIn(g);
        });
    }
}

void CraneView::CranePutOver() {
    qs::GameObject* box = boxGO.Get();
    if (box != nullptr) box->SetActive(false);
    // Lets m_Update search for a ship again, whether or not this release found a target.
    SetCanPutBox(false);
    if (targetShip != nullptr && info != nullptr && box != nullptr)
        targetShip->PutContainer(&box->transform(), info->Level, info->GetIncome());
}

qs::Vec3 CraneView::GetNextPutContainerPos() const {
    // Announced boxes count as placed, so the truck has to ask for a position before it announces
    // that box. With one box in stock the answer is child 1, and after one announcement child 2. A
    // sum of 3 is out of range, logs an error and returns zero.
    int i = containerCount + prepareAddCount;
    if (i < STOCK_MAX && containerRoot != nullptr)
        if (qs::Transform* place = containerRoot->GetChild(i)) return place->position();
    qs::log::Info(std::to_string(containerCount) + "/" + std::to_string(prepareAddCount));
    qs::log::Error("Out Container Range");
    return qs::Vec3::Zero();
}

// Turns one announced box into a present one. The sum of both counts stays the same, so the next
// landing place does not shift; each call needs an earlier AddPrepareCount.
void CraneView::AddContainer() {
    ++containerCount;
    RefreshShowContainer();
    --prepareAddCount;
}

void CraneView::RefreshShowContainer() {
    if (containerRoot == nullptr) return;
    for (int i = 0; i < containerRoot->childCount(); ++i)
        containerRoot->GetChild(i)->gameObject().SetActive(i < containerCount);
}

void CraneView::PlayEffect(const qs::Ref<qs::GameObject>& fx, bool isPlay) {
    qs::GameObject* go = fx.Get();
    auto* effect = go ? go->GetComponent<qs::ParticleEffect>() : nullptr;
    if (effect == nullptr) return;
    if (isPlay)
        effect->Play();
    else
        effect->Stop();
}

void CraneView::ShowAdMoneyFX(bool isPlay) {
    PlayEffect(adMoneyFX, isPlay);
}

void CraneView::ShowAdSpeedFX(bool isPlay) {
    PlayEffect(adSpeedFX, isPlay);
}

void CraneView::PlayAddFx() {
    if (qs::GameObject* go = ItemGO.Get())
        PlayFxProxy::Instance().PlayFx("fx_SmokeAdd", go->transform().position(), fxAngle, 3);
}

void CraneView::PlayMergeFX() {
    if (qs::GameObject* go = ItemGO.Get())
        PlayFxProxy::Instance().PlayFx("fx_SmokeMerge", go->transform().position(), fxAngle, 3);
}

// Returns all that SetGO and CraneTryGet took, and leaves the view blank for reuse. The scene
// objects are recycled before their references are reset, as the pool needs the pointers.
void CraneView::ClearData() {
    ComponentItem::ClearData();
    if (truck != nullptr) truck->Clear();
    truck = nullptr;
    if (getContainer != nullptr) ContainerMgr::Instance().RecycleContainer(getContainer);
    getContainer = nullptr;
    targetShip = nullptr;
    CanPutBox = false;
    checkPutTimer = 0;
    // The callback component sits on the pooled scene object, so its link is cut to keep later
    // clip events from reaching this view.
    if (animCallback != nullptr) animCallback->craneView = nullptr;
    if (qs::GameObject* go = ItemGO.Get()) ObjectPool::Instance().Recycle(go, false);
    for (auto* fx : {&adMoneyFX, &adSpeedFX})
        if (qs::GameObject* go = fx->Get()) ObjectPool::Instance().Recycle(go, true);
    adMoneyFX.Reset();
    adSpeedFX.Reset();
    ItemGO.Reset();
    boxGO.Reset();
    anim = nullptr;
    animCallback = nullptr;
    containerRoot = getContainerRoot = nullptr;
    info = nullptr;
}
