/*
 * Runs a row of upgrade buttons, with one UpgradeItemView for each child object. The constructor
 * builds the list; between InitMsg and ClearMsg four bus messages drive it: two recheck the
 * buttons, one refreshes the views and one hands them their upgrade data again. Show slides the
 * whole row in or out, independently of those messages.
 */
#include "ui/screens/BottomView.h"

#include "economy/UpgradeMgr.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "frame/Send.h"
#include "ui/framework/Util.h"

BottomView::BottomView(qs::GameObject* itemGO) : ItemGO(itemGO) {
    if (ItemGO != nullptr) rt = qs::RectTransform::Of(*ItemGO);
    InitUpgradeView();
}

void BottomView::InitUpgradeView() {
    if (ItemGO == nullptr) return;
    qs::Transform& t = ItemGO->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        qs::GameObject* goCache = &t.GetChild(i)->gameObject();
        // Added before the name is parsed, so that list index and child index stay equal even when
        // a child names no type; OnResetBottomData relies on that.
        auto& upgradeViewCache = upgradeViewList.emplace_back(std::make_unique<UpgradeItemView>(goCache));
        std::optional<UpgradeType> type = qs::EnumParse<UpgradeType>(goCache->name());
        if (!type) {
            qs::log::Error("BottomView: the child \"{}\" names no upgrade type; its button stays empty",
                           goCache->name());
            continue;
        }
        upgradeViewCache->SetData(UpgradeMgr::Instance().GetUpgradeInfo(*type));
    }
}

void BottomView::InitMsg() {
    Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack::Of<&BottomView::OnGoldChange>(this));
    Send::RegisterMsg(SendType::ResetBottomData, BroadcastCallBack::Of<&BottomView::OnResetBottomData>(this));
    Send::RegisterMsg(SendType::RefreshBottomView,
                      BroadcastCallBack::Of<&BottomView::OnRefreshBottomView>(this));
    Send::RegisterMsg(SendType::RefreshUpgradeButton,
                      BroadcastCallBack::Of<&BottomView::OnRefreshUpgradeButton>(this));
}

// Removal names the same method and object as the registration, so a message added in InitMsg
// needs its matching call here.
void BottomView::ClearMsg() {
    Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack::Of<&BottomView::OnGoldChange>(this));
    Send::UnregisterMsg(SendType::ResetBottomData,
                        BroadcastCallBack::Of<&BottomView::OnResetBottomData>(this));
    Send::UnregisterMsg(SendType::RefreshBottomView,
                        BroadcastCallBack::Of<&BottomView::OnRefreshBottomView>(this));
    Send::UnregisterMsg(SendType::RefreshUpgradeButton,
                        BroadcastCallBack::Of<&BottomView::OnRefreshUpgradeButton>(this));
}

void BottomView::OnGoldChange(MsgArgs) {
    CheckAllButton();
}

void BottomView::OnResetBottomData(MsgArgs) {
    // The list index is taken as the upgrade type: the children are in the order of the types.
    for (size_t i = 0; i < upgradeViewList.size(); ++i)
        upgradeViewList[i]->SetData(UpgradeMgr::Instance().GetUpgradeInfo(static_cast<UpgradeType>(i)));
}

void BottomView::OnRefreshBottomView(MsgArgs) {
    RefreshAll();
}

void BottomView::OnRefreshUpgradeButton(MsgArgs) {
    CheckAllButton();
}

void BottomView::RefreshAll() {
    for (auto& view : upgradeViewList)
        view->Refresh();
}

void BottomView::CheckAllButton() {
    for (auto& view : upgradeViewList)
        view->CheckButton();
}

UpgradeItemView* BottomView::GetUpgradeItemView(UpgradeType upgradeType) const {
    // Searches by the data a view holds, not by its position, so views without data are passed
    // over and the first match wins.
    for (const auto& view : upgradeViewList) {
        const UpgradeInfo* info = view->info();
        if (info != nullptr && info->upgradeType == upgradeType) return view.get();
    }
    return nullptr;
}

void BottomView::Show(bool _isShow) {
    // A repeated call with the same value ends here and does not restart a slide under way.
    if (_isShow == isShow) return;
    isShow = _isShow;
    if (rt == nullptr) return;
    // Stops a slide in the other direction, so that two tweens do not write the same y.
    showTween.Kill(false);
    // The hidden place is the negative of SHOW_Y, so changing that constant moves both ends of the
    // slide.
    showTween = Util::TweenAnchoredY(rt, isShow ? SHOW_Y : -SHOW_Y, isShow ? 0.3f : 0.25f);
}
