#include "port/ShipMgr.h"

#include "assets/ObjectPool.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "frame/GameStateMgr.h"
#include "frame/Send.h"
#include "persistence/LocalSave.h"
#include "port/ContainerMgr.h"
#include "port/CraneMgr.h"
#include "port/WorldMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
float XOf(const qs::Transform* t) {
    return t ? t->position().x : 0.0f;
}
} // namespace

void ShipMgr::InitMsg() {
    Send::RegisterMsg(SendType::ClearAllContainer,
                      BroadcastCallBack::Of<&ShipMgr::OnClearAllContainer>(this));
    Send::RegisterMsg(SendType::ShowContainerEffect,
                      BroadcastCallBack::Of<&ShipMgr::OnShowContainerEffect>(this));
}

void ShipMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::ClearAllContainer,
                        BroadcastCallBack::Of<&ShipMgr::OnClearAllContainer>(this));
    Send::UnregisterMsg(SendType::ShowContainerEffect,
                        BroadcastCallBack::Of<&ShipMgr::OnShowContainerEffect>(this));
}

void ShipMgr::LoadShipView() {
    MakeShipsAhead(Ahead::OverFrames);
    bool first = LocalSave::GetBool(IS_FIRST_SHIP, true);
    for (int i = 0; i < SHIP_MAX_COUNT; ++i) {
        ShipView* ship = CreateShip();
        float x;
        if (i == 0)
            x = first ? FIRST_START_X0 : firstShip_X;
        else if (i == 1 && first)
            x = FIRST_START_X1;
        else
            x = GetShipBirthX(*ship, *viewList.back());
        ship->SetPosX(x);
        viewList.push_back(ship);
    }
    LocalSave::SetBool(IS_FIRST_SHIP, false);
}

int ShipMgr::PickableModels() const {
    return std::clamp(CraneMgr::Instance().GetMaxLevel() + 2, 2, SHIP_TYPE);
}

void ShipMgr::MakeShipsAhead(Ahead when) {
    ObjectPool& pool = ObjectPool::Instance();
    const int models = PickableModels();
    maxSlots = 0;
    char name[24];
    for (int n = 1; n <= models; ++n) {
        std::snprintf(name, sizeof name, "ship_0%d", n);
        if (qs::TemplatePtr tmpl = pool.TemplateOf("Ship", name))
            maxSlots = std::max(maxSlots, ShipView::SlotCount(tmpl->root));
    }
    for (const ShipView* ship : viewList)
        if (qs::GameObject* go = ship->ItemGO.Get()) maxSlots = std::max(maxSlots, ShipView::SlotCount(*go));
    madeAheadModels = models;
    // The line's views (one more for the ship that joins as another leaves), each ready for the
    // largest model's deck.
    viewPool.Reserve(SHIP_MAX_COUNT + 1);
    for (ShipView* ship : viewPool.waitList)
        ship->ReserveSlots(maxSlots);
    for (ShipView* ship : viewPool.usingList)
        ship->ReserveSlots(maxSlots);
    // Larger decks hold more containers.
    ContainerMgr::Instance().MakeContainersAhead();
    shipsDue = true;
    shipsDueFrom = qs::Time::frameCount + 1;
    if (when == Ahead::Now) MakeSomeShipsAhead(SHIP_TYPE * SHIP_MAX_COUNT);
}

void ShipMgr::MakeSomeShipsAhead(int budget) {
    WorldView* view = WorldMgr::Instance().GetCurWorldView();
    ObjectPool& pool = ObjectPool::Instance();
    char name[24], key[32];
    for (int n = 1; n <= madeAheadModels && budget > 0; ++n) {
        int inLine = 0;
        for (const ShipView* ship : viewList)
            inLine += ship->model == n ? 1 : 0;
        std::snprintf(key, sizeof key, "ship_0%d(Clone)", n);
        const int idle = pool.IdleCount(key);
        const int missing = SHIP_MAX_COUNT - inLine - idle;
        if (missing <= 0) continue;
        const int made = std::min(missing, budget);
        std::snprintf(name, sizeof name, "ship_0%d", n);
        pool.Reserve("Ship", name, view ? view->ShipRoot : nullptr, idle + made);
        budget -= made;
    }
    // A batch left over: nothing was missing any more.
    if (budget > 0) shipsDue = false;
}

ShipView* ShipMgr::CreateShip() {
    const int models = PickableModels();
    // A stronger crane made more models pickable (at a merge, or in another world).
    if (models != madeAheadModels) MakeShipsAhead(Ahead::Now);
    int n = qs::Random::Range(1, models + 1);
    char name[24];
    std::snprintf(name, sizeof name, "ship_0%d", n);
    WorldView* view = WorldMgr::Instance().GetCurWorldView();
    ObjectPool& pool = ObjectPool::Instance();
    // While the models are still being made ahead, a ship of one not made yet is made here, idle
    // first, so that it joins the line from the pool as every other ship does.
    if (shipsDue) pool.Reserve("Ship", name, view ? view->ShipRoot : nullptr, 1);
    qs::GameObject* go = pool.Get("Ship", name, view ? view->ShipRoot : nullptr, false);
    ShipView* ship = viewPool.Get();
    ship->model = n;
    ship->SetGO(go);
    ship->preShip = viewList.empty() ? nullptr : viewList.back();
    ship->CheckSpeed();
    return ship;
}

float ShipMgr::GetShipBirthX(const ShipView& curShip, const ShipView& preShip) const {
    return XOf(preShip.ShipRangeDown) + (curShip.PosX() - XOf(curShip.ShipRangeUp)) + ship_offset;
}

void ShipMgr::AddLastShip() {
    ShipView* ship = CreateShip();
    if (!viewList.empty()) ship->SetPosX(GetShipBirthX(*ship, *viewList.back()));
    viewList.push_back(ship);
}

void ShipMgr::RecycleShip(ShipView* ship) {
    auto it = std::find(viewList.begin(), viewList.end(), ship);
    if (it == viewList.end()) return;
    for (ShipView* other : viewList)
        if (other->preShip == ship) other->preShip = nullptr;
    viewPool.Recycle(ship);
    viewList.erase(it);
    AddLastShip();
}

void ShipMgr::ClearAllData() {
    size_t count = viewList.size();
    for (size_t i = 0; i < count; ++i) {
        ShipView* front = viewList.front();
        for (ShipView* other : viewList)
            if (other->preShip == front) other->preShip = nullptr;
        viewPool.Recycle(front);
        viewList.erase(viewList.begin());
    }
}

void ShipMgr::m_Update() {
    // Not while the game starts, nor in the frame the line was loaded: the frames after have room.
    if (shipsDue && qs::Time::frameCount >= shipsDueFrom && GameStateMgr::Instance().curState == GameState::Main)
        MakeSomeShipsAhead(MADE_A_FRAME);
    // A ship that leaves is replaced at the back while the line is walked; index by position. Only the
    // ships of the line as the frame began are stepped: a replacement waits for the next frame, so a
    // long frame cannot make the line refill itself without end.
    const size_t count = viewList.size();
    for (size_t i = 0, stepped = 0; stepped < count && i < viewList.size(); ++stepped) {
        ShipView* ship = viewList[i];
        ship->m_Update();
        if (i < viewList.size() && viewList[i] == ship) ++i;
    }
}

ShipView* ShipMgr::GetNearShip(float posX) const {
    float best = 999;
    ShipView* chosen = nullptr;
    for (ShipView* ship : viewList) {
        float d = std::fabs(posX - ship->PosX());
        if (d < best) {
            best = d;
            chosen = ship;
        }
    }
    return chosen;
}

int ShipMgr::GetCurViewContainerCount() const {
    int n = 0;
    for (ShipView* ship : viewList)
        if (ship->PosX() >= VIEW_MIN_X) n += ship->GetContainerCount();
    return n;
}

void ShipMgr::OnClearAllContainer(MsgArgs) {
    for (ShipView* ship : viewList) {
        ship->RecycleAllContainer();
        ship->ResetContainerPoint();
    }
}

void ShipMgr::OnShowContainerEffect(MsgArgs) {
    for (ShipView* ship : viewList)
        ship->ShowContainerEffect();
}
