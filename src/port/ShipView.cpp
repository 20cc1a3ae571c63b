/*
 * Runs one ship of the line, with its deck slots and containers. SetGO binds a model and builds
 * the slots from its nodes; m_Update then steps the containers, sails the ship towards lower x and
 * hands it to ShipMgr once it is past LEAVE_X. PutContainer pairs a new container with the best
 * slot. ClearData gives back what the ship holds, so that the view can be bound to another model.
 */
#include "port/ShipView.h"

#include "assets/ObjectPool.h"
#include "boosts/FlyRewardMgr.h"
#include "camera/TransformHelper.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "frame/Send.h"
#include "port/ContainerMgr.h"
#include "port/ShipMgr.h"
#include "port/WorldMgr.h"
#include "ui/screens/MainWindow.h"

#include <algorithm>
#include <cmath>

namespace {
// A marker the model lacks reads as x = 0.
float XOf(const qs::Transform* t) {
    return t ? t->position().x : 0.0f;
}
} // namespace

void ShipView::SetGO(qs::GameObject* go) {
    ItemGO = go;
    if (go == nullptr) return;
    qs::Transform& t = go->transform();
    t.SetEulerAngles(angle);
    PutRangeUp = t.Find("ship/PutRangeUp");
    PutRangeDown = t.Find("ship/PutRangeDown");
    ShipRangeUp = t.Find("ship/ShipRangeUp");
    ShipRangeDown = t.Find("ship/ShipRangeDown");
    isShow = true;
    // The x of 0 is provisional: ShipMgr sets the real one with SetPosX, which keeps this y and z.
    t.SetPosition({0, base_y, 0});
    InitContainerPoint();
}

int ShipView::SlotCount(const qs::GameObject& ship) {
    const qs::Transform* slots = ship.transform().Find("ship/Container");
    return slots != nullptr ? slots->childCount() : 0;
}

// Counts on the template itself, so ShipMgr can size the decks before a copy of the model exists.
// A missing node on the path gives 0, as in the overload for a copy.
int ShipView::SlotCount(const qs::TemplateNode& ship) {
    // As Transform::Find walks a copy: the first child of each name on the path.
    const qs::TemplateNode* node = &ship;
    for (std::string_view part : {"ship", "Container"}) {
        auto next = std::find_if(node->children.begin(), node->children.end(),
                                 [part](const qs::TemplateNode& child) { return child.name == part; });
        if (next == node->children.end()) return 0;
        node = &*next;
    }
    return static_cast<int>(node->children.size());
}

// Makes room for a full deck ahead of time, MAX_COUNT containers to each slot, so that loading the
// ship need not grow these lists. A negative count is taken as 0.
void ShipView::ReserveSlots(int slots) {
    const auto n = static_cast<size_t>(std::max(slots, 0));
    containerPointPool.Reserve(n);
    containerPointList.reserve(n);
    containerList.reserve(n * ContainerPoint::MAX_COUNT);
}

void ShipView::InitContainerPoint() {
    // Gives back the slots of an earlier model first; otherwise they would stay in the list beside
    // the new ones.
    ClearContainerPoint();
    qs::GameObject* go = ItemGO.Get();
    qs::Transform* slots = go ? go->transform().Find("ship/Container") : nullptr;
    if (slots == nullptr) return;
    for (int i = 0; i < slots->childCount(); ++i) {
        ContainerPoint* p = containerPointPool.Get();
        p->SetGO(slots->GetChild(i));
        containerPointList.push_back(p);
    }
}

void ShipView::ClearContainerPoint() {
    for (ContainerPoint* p : containerPointList)
        containerPointPool.Recycle(p);
    containerPointList.clear();
}

void ShipView::SetPosX(float x) {
    if (qs::GameObject* go = ItemGO.Get()) {
        qs::Vec3 p = go->transform().position();
        go->transform().SetPosition({x, p.y, p.z});
    }
}

float ShipView::PosX() const {
    qs::GameObject* go = ItemGO.Get();
    return go ? go->transform().position().x : 0.0f;
}

void ShipView::m_Update() {
    if (!isShow) return;
    float m = FlyRewardMgr::Instance().SpeedMultiplier();
    // A landed container's step does nothing: the landed run at the front is passed over.
    for (size_t i = landedFront; i < containerList.size(); ++i)
        containerList[i]->m_Update(m);
    // Moves the start of the next pass up to the first container not yet landed. With landed,
    // landed, moving, landed it stops at 2, and the fourth is still stepped until the third lands.
    while (landedFront < containerList.size() && containerList[landedFront]->State == ContainerState::None)
        ++landedFront;
    if (qs::GameObject* go = ItemGO.Get()) {
        qs::Vec3 p = go->transform().position();
        go->transform().SetPosition({p.x - speed * qs::Time::deltaTime * m, p.y, p.z});
    }
    if (PosX() < LEAVE_X) {
        // The view is back in the pool after this, and the ship that joins at the back may already
        // be using it, so nothing here may touch its members any more.
        Clear();
        return;
    }
    CheckSpeed();
}

// Speeds a ship up in proportion to the gap beyond the normal spacing. Half of CATCH_UP_RANGE
// gives a speed midway between baseSpeed and MAX_SPEED; a gap of 0 or less gives baseSpeed, so a
// ship that is too close does not brake. The head of the line has no ship before it and keeps
// baseSpeed.
void ShipView::CheckSpeed() {
    if (preShip == nullptr) {
        speed = baseSpeed;
        return;
    }
    float gap = XOf(ShipRangeUp) - XOf(preShip->ShipRangeDown) - ShipMgr::SHIP_OFFSET;
    float t = std::clamp(gap / CATCH_UP_RANGE, 0.0f, 1.0f);
    speed = baseSpeed + (MAX_SPEED - baseSpeed) * t;
}

bool ShipView::CheckIsInPutRange(float checkX) const {
    // Ships sail towards lower x, so the "Up" marker is the lower bound; both ends count as
    // inside.
    return XOf(PutRangeUp) <= checkX && checkX <= XOf(PutRangeDown);
}

ContainerPoint* ShipView::GetContainerPoint(qs::Vec3 cranePos) {
    float best = 999;
    ContainerPoint* chosen = nullptr;
    for (ContainerPoint* p : containerPointList) {
        if (p->IsMax()) continue;
        qs::GameObject* node = p->ItemGO.Get();
        if (node == nullptr) continue;
        // Each container already there weighs as much as 2 units of distance, which spreads the
        // load: an empty slot 5 away scores 5 and beats one 4 away that holds one container and
        // scores 6. A score of 999 or more is not chosen.
        float score = qs::Distance(cranePos, node->transform().position()) +
                      2.0f * static_cast<float>(p->containerCount);
        if (score < best) {
            best = score;
            chosen = p;
        }
    }
    return chosen;
}

void ShipView::PutContainer(qs::Transform* startPos, int level, double reward) {
    qs::Vec3 from = startPos ? startPos->position() : qs::Vec3{};
    ContainerPoint* slot = GetContainerPoint(from);
    // Tested before a container is taken from ContainerMgr, so a full deck leaves nothing to give
    // back.
    if (slot == nullptr) {
        qs::log::Error("Ship Point Error!");
        return;
    }
    // The slot is told now, before the container sets out, not when it lands.
    slot->PutContainer();
    qs::GameObject* go = ItemGO.Get();
    Container* c = ContainerMgr::Instance().GetContainer(level, go ? &go->transform() : nullptr);
    containerList.push_back(c);
    if (qs::GameObject* cgo = c->ItemGO.Get()) {
        cgo->transform().SetPosition(from);
        cgo->transform().SetRotation(qs::Quat::Identity());
    }
    c->ToPutPoint(slot, reward);
}

void ShipView::ShowContainerEffect() {
    size_t n = containerList.size();
    // Fewer coins for each container as the deck fills: 10 containers ask for 30 in all, 11 for
    // 22, 20 for 40 and 21 for 21.
    int coins = n <= 10 ? 3 : (n <= 20 ? 2 : 1);
    // Only an open main screen has a gold counter for the coins to fly to.
    MainWindow* main = MainWindow::OpenInstance();
    for (Container* c : containerList) {
        qs::GameObject* go = c->ItemGO.Get();
        if (go == nullptr) continue;
        qs::Vec3 canvas = TransformHelper::WorldToCanvas(go->transform().position());
        qs::Vec3 at = main != nullptr ? main->CanvasToPosition(canvas) : canvas;
        Send::SendMsg(SendType::ShowFlyEffect, {at, int32_t{coins}});
    }
}

void ShipView::RecycleAllContainer() {
    for (Container* c : containerList)
        ContainerMgr::Instance().RecycleContainer(c);
    containerList.clear();
    // Must go back to 0 with the list, or m_Update would pass over the first containers put on
    // next.
    landedFront = 0;
}

// Goes with RecycleAllContainer when a ship stays in the line, since that gives the containers
// back but leaves the slots as they were.
void ShipView::ResetContainerPoint() {
    for (ContainerPoint* p : containerPointList)
        p->Reset();
}

void ShipView::Clear() {
    ShipMgr::Instance().RecycleShip(this);
}

void ShipView::Show() {
    ComponentItem::Show();
}

void ShipView::ClearData() {
    isShow = false;
    // Drops only this ship's own link; ShipMgr clears the links of ships that point here.
    preShip = nullptr;
    // The containers were placed under the model's transform, so they go back before the model
    // itself is recycled.
    RecycleAllContainer();
    ClearContainerPoint();
    if (qs::GameObject* go = ItemGO.Get()) ObjectPool::Instance().Recycle(go, false);
    ItemGO.Reset();
    // These point into the model just given back, which another ship may take next.
    PutRangeUp = PutRangeDown = ShipRangeUp = ShipRangeDown = nullptr;
    ComponentItem::ClearData();
}
