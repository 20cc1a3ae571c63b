/*
 * Offers two boosts, each behind a rewarded advert, and slides their buttons in and out by
 * messages. A click only asks for the advert; the reward message is sent from the advert's
 * callback, and the button moves when the matching open message comes back. Both buttons share
 * ShowButton, which keeps a separate tween for each, so one can slide without disturbing the
 * other.
 */
#include "ui/screens/RightView.h"

#include "boosts/AdManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "frame/Send.h"
#include "guide/GuideMgr.h"
#include "ui/framework/Util.h"

namespace {
void ShowAdThenSend(const char* placement, SendType reward) {
    // The lambda captures only the message type, so it does not depend on the view still being
    // there when the advert ends.
    AdManager::ShowRewardADOrTip(placement, [reward] { Send::SendMsg(reward); });
}
} // namespace

RightView::RightView(qs::GameObject* itemGO) : ItemGO(itemGO) {
    hideX = 180;
    btnBoost = Util::GetChildControl<qs::Button>(ItemGO, "Boost/btnAd (2)");
    btnDoubleIncome = Util::GetChildControl<qs::Button>(ItemGO, "DoubleIncome/btnAd (3)");
}

void RightView::OnPreOpen() {
    // Until the guide is over the buttons are put at hideX at once, without a slide, and
    // OnAllGuideOver brings them in. Afterwards their positions are left alone, so reopening does
    // not disturb a button hidden by a running boost.
    if (GuideMgr::Instance().IsGuideOver) return;
    for (qs::Button* button : {btnBoost, btnDoubleIncome})
        if (button != nullptr) Util::SetLocalPosX(&button->gameObject(), hideX);
}

void RightView::InitMsg() {
    if (btnBoost != nullptr) btnBoost->onClick.Add([this] { OnBoostClick(); }, this);
    if (btnDoubleIncome != nullptr) btnDoubleIncome->onClick.Add([this] { OnDoubleIncomeClick(); }, this);
    Send::RegisterMsg(SendType::BoostOpen, BroadcastCallBack::Of<&RightView::OnBoostOpen>(this));
    Send::RegisterMsg(SendType::AllGuideOver, BroadcastCallBack::Of<&RightView::OnAllGuideOver>(this));
    Send::RegisterMsg(SendType::DoubleIncomOpen, BroadcastCallBack::Of<&RightView::OnDoubleIncomOpen>(this));
}

void RightView::ClearMsg() {
    if (btnBoost != nullptr) btnBoost->onClick.RemoveOwner(this);
    if (btnDoubleIncome != nullptr) btnDoubleIncome->onClick.RemoveOwner(this);
    Send::UnregisterMsg(SendType::BoostOpen, BroadcastCallBack::Of<&RightView::OnBoostOpen>(this));
    Send::UnregisterMsg(SendType::AllGuideOver, BroadcastCallBack::Of<&RightView::OnAllGuideOver>(this));
    Send::UnregisterMsg(SendType::DoubleIncomOpen,
                        BroadcastCallBack::Of<&RightView::OnDoubleIncomOpen>(this));
}

void RightView::OnBoostOpen(MsgArgs _objs) {
    // Argument 0 tells whether the boost is on, and the button shows the opposite: true slides it
    // away, false brings it back. OnDoubleIncomOpen reads its message the same way.
    ShowButton(btnBoost, !ArgBool(_objs, 0));
}

void RightView::OnAllGuideOver(MsgArgs) {
    ShowButton(btnBoost, true);
    ShowButton(btnDoubleIncome, true);
}

void RightView::OnDoubleIncomOpen(MsgArgs _objs) {
    ShowButton(btnDoubleIncome, !ArgBool(_objs, 0));
}

void RightView::OnBoostClick() {
    ShowAdThenSend(BOOST_PLACEMENT, SendType::OpenBoost);
}

void RightView::OnDoubleIncomeClick() {
    ShowAdThenSend(DOUBLE_INCOME_PLACEMENT, SendType::OpenDoubleIncome);
}

void RightView::ShowButton(qs::Button* btnTF, bool isShow) {
    if (btnTF == nullptr) return;
    qs::GameObject* go = &btnTF->gameObject();
    qs::Transform* parent = go->transform().parent();
    qs::Tween& slide = SlideOf(btnTF);
    // A new slide replaces the one under way, so a boost that ends mid-slide brings the button back.
    slide.Kill(false);
    // The position is read after the old slide is killed, so the new one starts from where the
    // button stopped. Only x changes; y and z are carried over.
    qs::Vec3 p = go->transform().localPosition();
    if (isShow) {
        // A finished hide leaves the parent inactive, so it has to be activated before the button
        // can be seen sliding in.
        if (parent != nullptr) parent->gameObject().SetActive(true);
        slide = qs::TweenLocalPosition(go, {0, p.y, p.z}, SLIDE_SECONDS);
        return;
    }
    // The parent is switched off only when the slide completes, otherwise the button would vanish
    // at once instead of moving out. The Ref covers a parent destroyed during those 0.3 s.
    qs::Ref<qs::GameObject> parentRef = parent ? &parent->gameObject() : nullptr;
    slide = qs::TweenLocalPosition(go, {hideX, p.y, p.z}, SLIDE_SECONDS).OnComplete([parentRef] {
        if (qs::GameObject* pg = parentRef.Get()) pg->SetActive(false);
    });
}
