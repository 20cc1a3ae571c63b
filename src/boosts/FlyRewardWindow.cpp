/*
 * Presents one reward and grants it after a rewarded advert. OpenWindow stores the type and
 * amount, fills in the texts and shows the matching button before it asks the window manager to
 * open the window. The three reward buttons share one click handler, so the stored type, not the
 * button, decides what SuccessAD grants. Boosts are granted by message, while cash is added to the
 * currency directly.
 */
#include "boosts/FlyRewardWindow.h"

#include "boosts/AdManager.h"
#include "economy/AcNumMgr.h"
#include "economy/CurrencyMgr.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/Send.h"
#include "ui/framework/Util.h"

namespace {
void SetShown(qs::Component* c, bool shown) {
    if (c != nullptr) c->gameObject().SetActive(shown);
}
} // namespace

void FlyRewardWindow::InitCtrl() {
    qs::GameObject* self = &gameObject();
    // The paths start at the window's object and must match its hierarchy. The inner "BG" under
    // "Root/BG" holds the icon and the amount.
    if (qs::GameObject* go = Util::GetChild(self, "Root/BG")) bg = &go->transform();
    btnClose = Util::GetChildControl<qs::Button>(self, "Root/BG/btnclose");
    txtTitle = Util::GetChildControl<qs::Text>(self, "Root/BG/title");
    imgIcon = Util::GetChildControl<qs::Image>(self, "Root/BG/BG/imgIcon");
    txtDesc = Util::GetChildControl<qs::Text>(self, "Root/BG/Text (1)");
    txtReward = Util::GetChildControl<qs::Text>(self, "Root/BG/BG/txtCount");
    btnCollect = Util::GetChildControl<qs::Button>(self, "Root/BG/btnCollect");
    btnDoubleIncome = Util::GetChildControl<qs::Button>(self, "Root/BG/btnDoubleIncome");
    btnBoost = Util::GetChildControl<qs::Button>(self, "Root/BG/btnBoost");
}

// Cash shows an amount without a description, the speed boost a description without an amount, and
// double income both. Each type sets every text it shows, so nothing is left over from the
// previous opening.
void FlyRewardWindow::OpenWindow(FlyRewardType type, int _reward) {
    curRewardType = type;
    reward = _reward;
    SetShown(txtReward, type != FlyRewardType::Boost);
    SetShown(txtDesc, type != FlyRewardType::Coin);
    switch (type) {
    case FlyRewardType::Coin:
        Util::SetLangText(txtTitle, "FREE CASH");
        if (txtReward != nullptr) txtReward->SetText(AcNumMgr::ACNum(reward, false, 3));
        break;
    case FlyRewardType::Boost:
        Util::SetLangText(txtTitle, "Boost");
        Util::SetLangText(txtDesc, "SPEED UP FOR 5 MIN!");
        break;
    case FlyRewardType::DoubleIncome:
        Util::SetLangText(txtTitle, "Income X2");
        Util::SetLangText(txtDesc, "INCOME X2 FOR 5 MIN!");
        if (txtReward != nullptr) txtReward->SetText("X2");
        break;
    }
    Util::SetSprite(imgIcon, "money24", "UI", false);
    SetShown(btnCollect, type == FlyRewardType::Coin);
    SetShown(btnBoost, type == FlyRewardType::Boost);
    SetShown(btnDoubleIncome, type == FlyRewardType::DoubleIncome);
    WindowMgr::Instance().OpenWindow<FlyRewardWindow>();
}

void FlyRewardWindow::InitMsg() {
    if (btnClose != nullptr) btnClose->onClick.Add([this] { OnCloseClick(); }, this);
    // The window is passed as owner, which is how ClearMsg takes off its own handlers and leaves
    // those of others.
    for (qs::Button* button : {btnCollect, btnDoubleIncome, btnBoost})
        if (button != nullptr) button->onClick.Add([this] { OnAdClick(); }, this);
}

void FlyRewardWindow::ClearMsg() {
    for (qs::Button* button : {btnClose, btnCollect, btnDoubleIncome, btnBoost})
        if (button != nullptr) button->onClick.RemoveOwner(this);
}

void FlyRewardWindow::OnPreOpen() {
    // A scale-in left from an earlier opening would keep changing the scale, so it is ended before
    // the panel is set to zero for OnOpen to grow.
    scaleIn.Kill(false);
    if (bg != nullptr) bg->SetLocalScale(qs::Vec3::Zero());
}

void FlyRewardWindow::OnOpen() {
    if (bg == nullptr) return;
    // Like the framework's own window animations, on real time.
    scaleIn = qs::TweenLocalScale(&bg->gameObject(), qs::Vec3::One(), SCALE_IN_SECONDS)
                  .SetClock(qs::TweenClock::Unscaled);
}

void FlyRewardWindow::OnCloseClick() {
    CloseWindow();
}

void FlyRewardWindow::OnAdClick() {
    AdManager::ShowRewardADOrTip(AD_PLACEMENT, [this] { SuccessAD(); });
}

// Runs through AdManager a tenth of a second after the reward is earned, and reads the type and
// amount as they stand then, not as they were at the tap.
void FlyRewardWindow::SuccessAD() {
    switch (curRewardType) {
    case FlyRewardType::DoubleIncome:
        Send::SendMsg(SendType::OpenDoubleIncome);
        break;
    case FlyRewardType::Boost:
        Send::SendMsg(SendType::OpenBoost);
        break;
    case FlyRewardType::Coin:
        CurrencyMgr::Instance().AddValue(reward);
        // The cash is already credited, so this message carries only a position and a coin count
        // of 15, not the amount. The position is read before the window closes, and a missing
        // button gives a default one.
        Send::SendMsg(SendType::ShowFlyEffect,
                      {btnCollect != nullptr ? btnCollect->transform().position() : qs::Vec3{},
                       int32_t{COLLECT_COINS}});
        break;
    }
    CloseWindow();
}
