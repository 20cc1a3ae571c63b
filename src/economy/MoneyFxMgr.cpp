/*
 * Shows an income amount above a point and returns the text to its pool when its time is up.
 * CreateMoneyFX takes an item from the pool, gives it a scene object if it has none, attaches it
 * to the current world and starts its animation; a delay then recycles it. MakeTextsAhead sizes
 * the pool from the cranes' clip lengths, and the count it leaves in textsAhead is the limit at
 * which CreateMoneyFX starts skipping.
 */
#include "economy/MoneyFxMgr.h"

#include "assets/ObjectPool.h"
#include "boosts/FlyRewardMgr.h"
#include "economy/AcNumMgr.h"
#include "effects/TimeDelayCtrl.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Controller.h"
#include "engine/visual/Shape.h"
#include "assets/AssetMgr.h"
#include "engine/anim/Clip.h"
#include "port/Container.h"
#include "port/CraneInfo.h"
#include "port/CraneMgr.h"
#include "port/CraneView.h"
#include "port/WorldMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void ShowEarnProxy::SetGO(qs::GameObject* itemGO) {
    ItemGO = itemGO;
    // Without an Energy_text child the label is null, and ShowEarn still places and animates the
    // object, only without writing an amount.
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
    // The delay holds a bare pointer to this item, so the item has to outlive the wait.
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
    // Show comes after SetGO because it can only activate an object already set; an item that kept
    // its object skips both.
    if (item->ItemGO.Get() == nullptr) {
        item->SetGO(ObjectPool::Instance().Get("Item", "Energy_text", false));
        item->Show();
    }
    return item;
}

// Counts the cycles that fit into one text's lifetime plus the gap between the slowest and fastest
// flight. With a gap of 0.3 s and a cycle of 0.5 s, 1.8 / 0.5 = 3.6 floors to 3, and the two extra
// make 5.
int MoneyFxMgr::CraneTextBound(float cycleSeconds) {
    // Written as a negation so that a NaN cycle also gives 0.
    if (!(cycleSeconds > 0)) return 0;
    const float m = FlyRewardMgr::MAX_SPEED_MULTIPLIER;
    const float flightSpread = 1.0f / Container::SPEED - 1.0f / (Container::SPEED * m);
    // One more for a put at each end of the window, and one for events that fire at a frame's end.
    return static_cast<int>(std::floor((ShowEarnProxy::SHOW_SECONDS + flightSpread) / cycleSeconds)) + 2;
}

void MoneyFxMgr::MakeTextsAhead() {
    int bound = 0;
    int cranes = 0;
    char getName[24], putName[24];
    for (const CraneView* crane : CraneMgr::Instance().viewList) {
        // Clip names count from 1 and stop at 9: level 0, or a crane without info, uses crane_01,
        // and level 3 uses crane_04.
        const int n = std::min((crane->info ? crane->info->Level : 0) + 1, 9);
        std::snprintf(getName, sizeof getName, "crane_0%d_Get", n);
        std::snprintf(putName, sizeof putName, "crane_0%d_Put", n);
        auto get = AssetMgr::Instance().GetAnimClip("AnimationClip", getName);
        auto put = AssetMgr::Instance().GetAnimClip("AnimationClip", putName);
        if (!get || !put) continue;
        bound += CraneTextBound((get->length + put->length) /
                                (crane->baseSpeed * FlyRewardMgr::MAX_SPEED_MULTIPLIER));
        ++cranes;
    }
    // The count only grows, so a call that needs no more texts changes nothing.
    if (bound <= textsAhead) return;
    earnTextPool.Reserve(static_cast<size_t>(bound));
    for (ShowEarnProxy* item : earnTextPool.waitList)
        if (item->ItemGO.Get() == nullptr) {
            item->SetGO(ObjectPool::Instance().Get("Item", "Energy_text", false));
            item->ClearData();
        }
    textsAhead = bound;
    // Each text's recycling waits in a delay, beside the crane's stock pop-ins.
    if (TimeDelayCtrl* delays = TimeDelayCtrl::Instance())
        delays->Reserve(static_cast<size_t>(bound + cranes * CraneView::RESTOCK_POPS));
}

void MoneyFxMgr::CreateMoneyFX(qs::Vec3 pos, double value) {
    // An item still waiting is used whatever the number in use; a text is skipped only when none
    // waits.
    if (textsAhead > 0 && earnTextPool.waitList.empty() &&
        static_cast<int>(earnTextPool.usingList.size()) >= textsAhead) {
        ++skippedTexts;
        return;
    }
    ShowEarnProxy* item = GetEarnText();
    item->SetParent();
    item->ShowEarn(pos, value);
}
