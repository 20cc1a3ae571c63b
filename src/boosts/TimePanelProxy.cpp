/*
 * Shows the time left of two boosts, one row each. SetData subscribes to the boost messages and
 * reveals the panel; a message then shows or hides its row, and Update rewrites the texts from
 * FlyRewardMgr at intervals of refreshTime. The rows hold no time of their own, they display what
 * the manager reports. ClearData ends the subscriptions and hides the panel.
 */
#include "boosts/TimePanelProxy.h"

#include "boosts/FlyRewardMgr.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frame/Send.h"
#include "ui/framework/Util.h"

#include <fmt/format.h>

TimeProgressView::TimeProgressView(qs::GameObject* itemGO, FlyRewardType type)
    : ItemGO(itemGO), FLyType(type) {
    txtTime = Util::GetChildControl<qs::Text>(ItemGO, "Text");
    if (ItemGO != nullptr) ItemGO->SetActive(false);
}

void TimeProgressView::SetShow(bool isShow) {
    IsShow = isShow;
    // Written before the row appears, so it does not come up with the text of its previous run.
    RefreshText();
    if (ItemGO != nullptr) ItemGO->SetActive(isShow);
}

std::string TimeProgressView::FormatTime(int seconds) {
    // Negative time reads as 00:00.
    const int total = std::max(seconds, 0);
    const int minutes = total / 60, rest = total % 60;
    // The zeros are padded by hand: 599 gives 09:59, 600 gives 10:00, and 6000 gives 100:00
    // because minutes are not folded into hours.
    return fmt::format("{}{}:{}{}", total < 600 ? "0" : "", minutes, rest < 10 ? "0" : "", rest);
}

void TimeProgressView::RefreshText() {
    if (txtTime == nullptr) return;
    const FlyRewardMgr& boosts = FlyRewardMgr::Instance();
    txtTime->SetText(
        FormatTime(FLyType == FlyRewardType::Boost ? boosts.GetBoostTime() : boosts.GetDoubleIncomeTime()));
}

TimePanelProxy::TimePanelProxy(qs::GameObject* itemGO) : ItemGO(itemGO) {
    if (ItemGO != nullptr) {
        Trans = &ItemGO->transform();
        rect = qs::RectTransform::Of(*ItemGO);
        grid = ItemGO->GetComponent<qs::GridLayoutGroup>();
    }
    viewList.push_back(std::make_unique<TimeProgressView>(Util::GetChild(ItemGO, "DoubleIncome"),
                                                          FlyRewardType::DoubleIncome));
    viewList.push_back(
        std::make_unique<TimeProgressView>(Util::GetChild(ItemGO, "Boost"), FlyRewardType::Boost));
    if (ItemGO != nullptr) ItemGO->SetActive(false);
}

TimePanelProxy::~TimePanelProxy() {
    // Only the bus: the panel's objects may be gone already when the screens are taken down.
    Unregister();
}

// Does not look at `registered`, so it also runs for a panel that was never filled or was already
// cleared.
void TimePanelProxy::Unregister() {
    Send::UnregisterMsg(SendType::BoostOpen, BroadcastCallBack::Of<&TimePanelProxy::OnBoostOpen>(this));
    Send::UnregisterMsg(SendType::DoubleIncomOpen,
                        BroadcastCallBack::Of<&TimePanelProxy::OnDoubleIncomOpen>(this));
}

void TimePanelProxy::SetData() {
    // Repeated calls without a ClearData between them register the handlers once.
    if (!registered) {
        Send::RegisterMsg(SendType::BoostOpen, BroadcastCallBack::Of<&TimePanelProxy::OnBoostOpen>(this));
        Send::RegisterMsg(SendType::DoubleIncomOpen,
                          BroadcastCallBack::Of<&TimePanelProxy::OnDoubleIncomOpen>(this));
        registered = true;
    }
    if (ItemGO != nullptr) ItemGO->SetActive(true);
}

void TimePanelProxy::ClearData() {
    Unregister();
    registered = false;
    if (ItemGO != nullptr) ItemGO->SetActive(false);
}

void TimePanelProxy::Update() {
    if (ItemGO == nullptr || !ItemGO->activeSelf()) return;
    curTime += qs::Time::deltaTime;
    if (curTime < refreshTime) return;
    // The overshoot is dropped, not carried over: a frame of three seconds causes one refresh, not
    // three.
    curTime = 0;
    for (auto& view : viewList)
        view->RefreshText();
}

void TimePanelProxy::OnBoostOpen(MsgArgs _objs) {
    if (TimeProgressView* view = GetTimerView(FlyRewardType::Boost)) view->SetShow(ArgBool(_objs, 0));
}

void TimePanelProxy::OnDoubleIncomOpen(MsgArgs _objs) {
    if (TimeProgressView* view = GetTimerView(FlyRewardType::DoubleIncome)) view->SetShow(ArgBool(_objs, 0));
}

TimeProgressView* TimePanelProxy::GetTimerView(FlyRewardType type) const {
    for (const auto& view : viewList)
        if (view->FLyType == type) return view.get();
    return nullptr;
}
