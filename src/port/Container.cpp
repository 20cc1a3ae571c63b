/*
 * Moves a container and pays for it on landing. FlyToCrane and ToPutPoint set a target and go
 * through StartFlight; m_Update then calls the matching step each frame until rate reaches 1.
 * PutToCrane instead hands the movement to a tween. ClearData stops either kind and returns the
 * scene object to the pool.
 */
#include "port/Container.h"

#include "assets/ObjectPool.h"
#include "boosts/FlyRewardMgr.h"
#include "economy/MoneyFxMgr.h"
#include "engine/core/Time.h"
#include "port/ContainerPoint.h"
#include "port/WorldMgr.h"

#include <algorithm>

void Container::StartFlight(ContainerState state) {
    rate = 0;
    if (qs::GameObject* go = ItemGO.Get()) startPos = go->transform().position();
    State = state;
}

void Container::FlyToCrane(qs::Action _callback, qs::Transform* targetPoint) {
    toCranePoint = targetPoint ? &targetPoint->gameObject() : nullptr;
    callback = std::move(_callback);
    StartFlight(ContainerState::ToCrane);
}

// The slot is kept as a plain pointer and asked for its position at each step, so it must outlive
// the flight or ClearData must come first.
void Container::ToPutPoint(ContainerPoint* _putPoint, double _reward) {
    putPoint = _putPoint;
    reward = _reward;
    StartFlight(ContainerState::ToPoint);
}

void Container::StepToCrane(float speedMul) {
    qs::GameObject* go = ItemGO.Get();
    if (go == nullptr) return;
    // At speed 5 and a multiplier of 1 the flight takes 0.2 s whatever the distance; a multiplier
    // of 2 halves that.
    rate += qs::Time::deltaTime * speed * speedMul;
    // The target may move, so its position is read again at each step; once it is gone, the last
    // one stands.
    if (qs::GameObject* target = toCranePoint.Get()) endPos = target->transform().position();
    go->transform().SetPosition(startPos + (endPos - startPos) * std::clamp(rate, 0.0f, 1.0f));
    if (rate >= 1) {
        rate = 1;
        go->transform().SetPosition(endPos);
        // Cleared before the callback runs, so a new flight started from there keeps its state.
        State = ContainerState::None;
        // The callback may return this container to its pool; take it out first.
        qs::Action done = std::move(callback);
        callback = nullptr;
        if (done) done();
    }
}

void Container::StepToPoint(float speedMul) {
    qs::GameObject* go = ItemGO.Get();
    if (go == nullptr) return;
    bool doubled = FlyRewardMgr::Instance().DoubleIncomeOpen;
    rate += qs::Time::deltaTime * speed * speedMul;
    if (putPoint != nullptr) endPos = putPoint->GetPutPos();
    go->transform().SetPosition(startPos + (endPos - startPos) * std::clamp(rate, 0.0f, 1.0f));
    if (rate >= 1) {
        rate = 1;
        go->transform().SetPosition(endPos);
        State = ContainerState::None;
        // The boost counts if it is open at the landing step, not at take-off: a reward of 100
        // then pays 200.
        double paid = reward * (doubled ? 2 : 1);
        WorldMgr::Instance().AddMoney(paid);
        MoneyFxMgr::Instance().CreateMoneyFX(go->transform().position(), reward);
    }
}

void Container::PutToCrane(qs::Action _callback, qs::Vec3 targetPos, float time) {
    qs::GameObject* go = ItemGO.Get();
    if (go == nullptr) return;
    rate = 0;
    startPos = go->transform().position();
    // m_Update ignores this state, so only the tween moves the container.
    State = ContainerState::ToCranePoint;
    if (WorldView* view = WorldMgr::Instance().GetCurWorldView())
        go->transform().SetParent(view->OtherRoot, qs::WorldStays::Yes);
    moveTW = qs::TweenPosition(go, targetPos, time);
    if (_callback) moveTW.OnComplete(std::move(_callback));
}

void Container::SetLocalY(float localY) {
    if (qs::GameObject* go = ItemGO.Get()) {
        qs::Vec3 p = go->transform().localPosition();
        go->transform().SetLocalPosition({p.x, localY, p.z});
    }
}

void Container::ClearData() {
    // The tween is stopped before the object is recycled, or it would go on moving an object
    // already back in the pool.
    moveTW.Kill(false);
    moveTW = {};
    State = ContainerState::None;
    callback = nullptr;
    putPoint = nullptr;
    toCranePoint.Reset();
    ComponentItem::ClearData();
    if (qs::GameObject* go = ItemGO.Get()) ObjectPool::Instance().Recycle(go, true);
    ItemGO.Reset();
}
