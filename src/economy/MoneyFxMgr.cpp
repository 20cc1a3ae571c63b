#include "economy/MoneyFxMgr.h"

#include "assets/ObjectPool.h"
#include "boosts/FlyRewardMgr.h"
#include "economy/AcNumMgr.h"
#include "effects/TimeDelayCtrl.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Controller.h"
#include "engine/visual/Shape.h"
#include "port/WorldMgr.h"

void ShowEarnProxy::SetGO(qs::GameObject* itemGO) {
    ItemGO = itemGO;
    qs::Transform* child = itemGO ? itemGO->transform().Find("Energy_text") : nullptr;
    txtCount = child ? child->gameObject().GetComponent<qs::Text3D>() : nullptr;
}

void ShowEarnProxy::SetParent() {
    qs::GameObject* go = ItemGO.Get();
    WorldView* view = WorldMgr::Instance().GetCurWorldView();
    if (go != nullptr && view != nullptr) go->transform().SetParent(view->OtherRoot, qs::WorldStays::Yes);
}

void ShowEarnProxy::ShowEarn(qs::Vec3 pos, double value) {
    qs::GameObject* go = ItemGO.Get();
    if (go == nullptr) return;
    go->transform().SetPosition(pos + qs::Vec3::Up() * RISE);
    go->transform().SetEulerAngles(angle);
    if (txtCount != nullptr) {
        std::string text = "+" + AcNumMgr::ACNum(value, false, 3);
        if (FlyRewardMgr::Instance().DoubleIncomeOpen) text += " <color=#FFF402>X2</color>";
        txtCount->text = std::move(text);
    }
    // The rise and fade are the object's own animation; a pooled text plays it from the start.
    if (auto* player = go->GetComponentInChildren<qs::AnimationPlayer>(true)) {
        if (const qs::Controller* c = player->controller())
            if (!c->states.empty()) player->Play(c->states[static_cast<size_t>(c->defaultState)].name, 0);
    }
    TimeDelayCtrl::Instance()->AddDelay(SHOW_SECONDS,
                                        [this] { MoneyFxMgr::Instance().RecycleShowText(this); });
}

void ShowEarnProxy::Show() {
    ComponentItem::Show();
    if (qs::GameObject* go = ItemGO.Get()) go->SetActive(true);
}

void ShowEarnProxy::ClearData() {
    ComponentItem::ClearData();
    if (qs::GameObject* go = ItemGO.Get()) go->SetActive(false);
}

ShowEarnProxy* MoneyFxMgr::GetEarnText() {
    ShowEarnProxy* item = earnTextPool.Get();
    if (item->ItemGO.Get() == nullptr) {
        item->SetGO(ObjectPool::Instance().Get("Item", "Energy_text", false));
        item->Show();
    }
    return item;
}

void MoneyFxMgr::CreateMoneyFX(qs::Vec3 pos, double value) {
    ShowEarnProxy* item = GetEarnText();
    item->SetParent();
    item->ShowEarn(pos, value);
}
