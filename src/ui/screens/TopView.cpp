/*
 * Keeps the gold text current and launches flying coins, both in answer to broadcast messages. The
 * constructor finds the controls, InitMsg subscribes the two handlers and ClearMsg removes them.
 * The subscriptions are bound to this object, so ClearMsg must run before it is destroyed, and
 * both methods must name the same message and handler pairs.
 */
#include "ui/screens/TopView.h"

#include "economy/AcNumMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/GainCoinCtrl.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/Send.h"
#include "ui/framework/Util.h"

TopView::TopView(qs::GameObject* itemGO) : ItemGO(itemGO) {
    imgGold = Util::GetChildControl<qs::Image>(ItemGO, "bg/imgCash");
    txtGold = Util::GetChildControl<qs::Text>(ItemGO, "bg/txtMoney (1)");
}

void TopView::RefreshGoldText() {
    if (txtGold != nullptr) txtGold->SetText(AcNumMgr::ACNum(CurrencyMgr::Instance().Gold(), false, 3));
}

void TopView::InitMsg() {
    Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Of<&TopView::OnGoldChange>(this));
    Send::RegisterMsg(SendType::ShowFlyEffect, BroadcastCallBack::Of<&TopView::OnShowFlyEffect>(this));
}

void TopView::ClearMsg() {
    Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack::Of<&TopView::OnGoldChange>(this));
    Send::UnregisterMsg(SendType::ShowFlyEffect, BroadcastCallBack::Of<&TopView::OnShowFlyEffect>(this));
}

// The message's arguments are ignored: the balance is read afresh, so repeated messages do no
// harm.
void TopView::OnGoldChange(MsgArgs) {
    RefreshGoldText();
}

void TopView::OnShowFlyEffect(MsgArgs _objs) {
    qs::Vec3 start = ArgVec3(_objs, 0);
    int count = ArgInt(_objs, 1);
    GainCoinCtrl* coins = GainCoinCtrl::Instance();
    // Without the controller or the icon only the animation is skipped; no gold is changed here.
    if (coins == nullptr || imgGold == nullptr) return;
    coins->ShowFlyEffect(0, start, imgGold->transform().position(), count, COIN_ICON);
}
