/*
 * Runs a tip window that closes itself. OnOpen starts a routine that waits, triggers the closing
 * animation, waits for it and calls CloseWindow. The close button starts the same routine with no
 * wait, and both go through one handle, so a new countdown replaces the old.
 */
#include "boosts/OrvoMsgTipWindow.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/CoDelegator.h"
#include "ui/framework/Util.h"

namespace {
qs::Routine CloseAfter(qs::Ref<OrvoMsgTipWindow> window, float wait) {
    // The tip counts real seconds, like the window animations.
    if (wait > 0) co_await qs::WaitSecondsRealtime{wait};
    OrvoMsgTipWindow* w = window.Get();
    if (w == nullptr || !w->hasOpen) co_return;
    if (w->bgAnim != nullptr) w->bgAnim->SetTrigger("Close");
    co_await qs::WaitSecondsRealtime{OrvoMsgTipWindow::CLOSE_SECONDS};
    // The window may have been destroyed or closed during the animation, so the reference is read
    // again instead of reusing the earlier pointer.
    w = window.Get();
    if (w != nullptr && w->hasOpen) w->CloseWindow();
}
} // namespace

void OrvoMsgTipWindow::ShowNoAdTip() {
    OrvoMsgTipWindow* window = Instance();
    if (window != nullptr && window->txtTitle != nullptr) Util::SetLangText(window->txtTitle, NO_AD_TIP);
    WindowMgr::Instance().OpenWindow<OrvoMsgTipWindow>();
}

void OrvoMsgTipWindow::InitCtrl() {
    txtTitle = Util::GetChildControl<qs::Text>(&gameObject(), "Root/imgBG/txtTitle");
    bgAnim = Util::GetChildControl<qs::AnimationPlayer>(&gameObject(), "Root/imgBG");
    btnClose = Util::GetChildControl<qs::Button>(&gameObject(), "Root/btnClose");
}

void OrvoMsgTipWindow::InitMsg() {
    if (btnClose != nullptr) btnClose->onClick.Add([this] { StartClosing(0); }, this);
}

void OrvoMsgTipWindow::ClearMsg() {
    if (btnClose != nullptr) btnClose->onClick.RemoveOwner(this);
}

void OrvoMsgTipWindow::OnOpen() {
    if (bgAnim != nullptr) bgAnim->Play("Show");
    StartClosing(SHOW_SECONDS);
}

void OrvoMsgTipWindow::OnPreClose() {
    CoDelegator::StopRoutine(closing);
}

void OrvoMsgTipWindow::StartClosing(float wait) {
    // A click one second after opening drops the remaining half second of SHOW_SECONDS and goes
    // straight to the closing animation.
    CoDelegator::StopRoutine(closing);
    closing = CoDelegator::StartRoutine(CloseAfter(this, wait));
}
