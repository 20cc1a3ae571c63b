/*
 * Looks after the worlds, their scenes, the switch between them and the uncollected money.
 * LoadWorldData makes a model for every world and must run before LoadWorld, which makes scenes
 * for the unlocked ones. viewList is only appended to but is read by world index, so scenes have
 * to be made in index order, starting with world 0. Worlds that aren't current pay in through
 * m_Update and AddMoney, and CollectMoney empties the pot.
 */
#include "port/WorldMgr.h"

#include "assets/ObjectPool.h"
#include "economy/CurrencyMgr.h"
#include "frame/Send.h"
#include "persistence/LocalSave.h"
#include "port/LevelMgr.h"
#include "ui/screens/SwitchWindow.h"

void WorldMgr::InitMsg() {
    Send::RegisterMsg(SendType::ToWorld, BroadcastCallBack::Of<&WorldMgr::OnToWorld>(this));
    Send::RegisterMsg(SendType::ToNextWorld, BroadcastCallBack::Of<&WorldMgr::OnToNextWorld>(this));
    Send::RegisterMsg(SendType::RefreshPersecondIncome,
                      BroadcastCallBack::Of<&WorldMgr::OnRefreshPersecondIncome>(this));
}

// Each callback is built again from the same method and object, so this list has to mirror the one
// in InitMsg.
void WorldMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::ToWorld, BroadcastCallBack::Of<&WorldMgr::OnToWorld>(this));
    Send::UnregisterMsg(SendType::ToNextWorld, BroadcastCallBack::Of<&WorldMgr::OnToNextWorld>(this));
    Send::UnregisterMsg(SendType::RefreshPersecondIncome,
                        BroadcastCallBack::Of<&WorldMgr::OnRefreshPersecondIncome>(this));
}

void WorldMgr::LoadWorldData() {
    for (int index = 0; index < WORLD_COUNT; ++index) {
        infoList.push_back(std::make_unique<WorldInfo>(index));
        infoList.back()->SetData();
    }
}

void WorldMgr::LoadWorld() {
    for (auto& info : infoList)
        if (info->IsUnlock) AddWorldView(*info);
}

void WorldMgr::AddWorldView(WorldInfo& info) {
    qs::GameObject* go =
        ObjectPool::Instance().Get("World", "World_" + std::to_string(info.WorldIndex), false);
    auto view = std::make_unique<WorldView>(go);
    view->worldInfo = &info;
    viewList.push_back(std::move(view));
    // On a first entry CurWorldIndex still names the old world, so the new scene starts hidden and
    // OnToWorld shows it after the switch.
    if (go != nullptr) go->SetActive(CurWorldIndex == info.WorldIndex);
}

void WorldMgr::m_Update() {
    for (size_t i = 0; i < infoList.size(); ++i)
        infoList[i]->m_Update();
}

WorldView* WorldMgr::GetCurWorldView() const {
    // A current world whose scene hasn't been made gives null, so callers must check.
    if (CurWorldIndex < 0 || CurWorldIndex >= static_cast<int>(viewList.size())) return nullptr;
    return viewList[static_cast<size_t>(CurWorldIndex)].get();
}

WorldInfo* WorldMgr::GetWorldInfo(int index) const {
    if (index < 0 || index >= static_cast<int>(infoList.size())) return nullptr;
    return infoList[static_cast<size_t>(index)].get();
}

void WorldMgr::AddMoney(double addValue) {
    money += addValue;
    Send::SendMsg(SendType::WorldMoneyChange);
}

void WorldMgr::CollectMoney() {
    CurrencyMgr::Instance().AddValue(money);
    money = 0;
    LocalSave::RequestFlush();
    Send::SendMsg(SendType::WorldMoneyChange);
    // The effect is announced before the clearing, while the ships still carry the containers it
    // is about.
    Send::SendMsg(SendType::ShowContainerEffect);
    Send::SendMsg(SendType::ClearAllContainer);
}

void WorldMgr::OnToWorld(MsgArgs _objs) {
    int index = ArgInt(_objs, 0);
    WorldInfo* target = GetWorldInfo(index);
    if (target == nullptr) return;
    // A world's view is made on its first entry after it was bought; its scenery then drops in.
    const bool firstEntry = index >= static_cast<int>(viewList.size());
    // With only world 0's scene made, index 1 >= 1 counts as a first entry; once its scene is
    // added, 1 >= 2 no longer does.
    if (firstEntry) AddWorldView(*target);
    // Sent before CurWorldIndex changes, while the world being left is still the current one.
    Send::SendMsg(SendType::SaveGame);
    if (WorldView* cur = GetCurWorldView())
        if (qs::GameObject* go = cur->ItemGO.Get()) go->SetActive(false);
    CurWorldIndex = index;
    if (WorldView* next = GetCurWorldView())
        if (qs::GameObject* go = next->ItemGO.Get()) go->SetActive(true);
    if (firstEntry)
        if (WorldView* next = GetCurWorldView()) next->PlayUnlockAnim(SwitchWindow::HOLD_SECONDS);
    // The reload and the bottom view messages come last, when the index and the visible scene
    // already agree on the new world.
    LevelMgr::Instance().ChangeWorldReload();
    Send::SendMsg(SendType::ResetBottomData);
    Send::SendMsg(SendType::RefreshBottomView);
}

void WorldMgr::OnRefreshPersecondIncome(MsgArgs) {
    if (WorldInfo* info = GetCurWorldInfo()) info->RefreshPersecondIncome();
}

void WorldMgr::OnToNextWorld(MsgArgs) {}
