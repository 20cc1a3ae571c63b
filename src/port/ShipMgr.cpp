#include "port/ShipMgr.h"

#include "assets/ObjectPool.h"
#include "engine/core/Random.h"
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
    MakeShipsAhead();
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

void ShipMgr::MakeShipsAhead() {
    WorldView* view = WorldMgr::Instance().GetCurWorldView();
    ObjectPool& pool = ObjectPool::Instance();
    const int models = PickableModels();
    maxSlots = 0;
    char name[24];
    for (int n = 1; n <= models; ++n) {
        int inLine = 0;
        for (const ShipView* ship : viewList)
            inLine += ship->model == n ? 1 : 0;
        std::snprintf(name, sizeof name, "ship_0%d", n);
        pool.Reserve("Ship", name, view ? view->ShipRoot : nullptr, SHIP_MAX_COUNT - inLine);
        std::snprintf(name, sizeof name, "ship_0%d(Clone)", n);
        if (auto idle = pool.poolDic.find(std::string_view(name)); idle != pool.poolDic.end())
            for (const auto& ref : idle->second)
                if (qs::GameObject* go = ref.Get()) maxSlots = std::max(maxSlots, ShipView::SlotCount(*go));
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
}

ShipView* ShipMgr::CreateShip() {
    const int models = PickableModels();
    // A stronger crane made more models pickable (at a merge, or in another world).
    if (models != madeAheadModels) MakeShipsAhead();
    int n = qs::Random::Range(1, models + 1);
    char name[24];
    std::snprintf(name, sizeof name, "ship_0%d", n);
    WorldView* view = WorldMgr::Instance().GetCurWorldView();
    qs::GameObject* go = ObjectPool::Instance().Get("Ship", name, view ? view->ShipRoot : nullptr, false);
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
