/*
 * Draws one upgrade's price and availability and carries out its purchase, paid in gold or by
 * watching an advert. SetData fixes the type, and the other methods fetch the current record
 * through info() when they need it. Both click paths end in Upgrade, which applies the change,
 * redraws the item and may finish a guide step. Payment belongs to the click path, so Upgrade
 * itself takes no gold.
 */
#include "ui/screens/UpgradeItemView.h"

#include "boosts/AdManager.h"
#include "boosts/InterstitialMgr.h"
#include "economy/AcNumMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/UpgradeMgr.h"
#include "effects/ClickEffectProxy.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/Send.h"
#include "guide/GuideMgr.h"
#include "port/WorldMgr.h"
#include "ui/framework/Util.h"

UpgradeItemView::UpgradeItemView(qs::GameObject* itemGO) : ItemGO(itemGO) {
    txtGold = Util::GetChildControl<qs::Text>(ItemGO, "btn/txtMoney");
    imgButton = Util::GetChildControl<qs::Image>(ItemGO, "btn");
    btnAD = Util::GetChildControl<qs::Button>(ItemGO, "btnAd");
    btnClick = Util::GetChildControl<qs::Button>(ItemGO, "");
    if (ItemGO != nullptr) clickEffect = ItemGO->GetOrAddComponent<ClickEffectProxy>();
    // The handlers capture this view's address, so it must stay alive and in place while the
    // buttons can be pressed.
    if (btnClick != nullptr) btnClick->onClick.Add([this] { OnClick(); }, this);
    if (btnAD != nullptr) btnAD->onClick.Add([this] { OnADClick(); }, this);
}

// With null the type is dropped and Refresh returns early, so the controls keep what they last
// showed.
void UpgradeItemView::SetData(UpgradeInfo* _info) {
    hasType = _info != nullptr;
    if (_info != nullptr) upgradeType = _info->upgradeType;
    Refresh();
}

UpgradeInfo* UpgradeItemView::info() const {
    return hasType ? UpgradeMgr::Instance().GetUpgradeInfo(upgradeType) : nullptr;
}

void UpgradeItemView::Refresh() {
    UpgradeInfo* current = info();
    if (current == nullptr) return;
    if (current->IsMax())
        Util::SetLangText(txtGold, "Max");
    else if (txtGold != nullptr)
        txtGold->SetText(AcNumMgr::ACNum(current->GetCost(), false, 3));
    CheckButton();
}

// Leaves the price text alone, so it suffices when only the balance or the advert conditions have
// changed.
void UpgradeItemView::CheckButton() {
    UpgradeInfo* current = info();
    if (current == nullptr) return;
    const bool can = current->CanUpgrade();
    if (btnClick != nullptr) btnClick->interactable = can;
    if (clickEffect != nullptr) clickEffect->SetCanClick(can);
    if (imgButton != nullptr) imgButton->color = Util::HexToColor(can ? UNLOCK : LOCK);

    const WorldInfo* world = WorldMgr::Instance().GetCurWorldInfo();
    const double income = world != nullptr ? world->PersecondIncome : 0;
    // With an income of 20 a second the limit is 150 * 20 = 3000: an unaffordable price of 2800
    // gets the advert, one of 3200 does not. Without a world the income is 0, so no positive price
    // qualifies. A finished upgrade is ruled out separately, since its cost could still pass the
    // test.
    adOffered = !can && current->GetCost() <= AD_INCOME_SECONDS * income && !current->IsMax() &&
                InterstitialMgr::Instance().IsOverThreeMin && !UpgradeMgr::Instance().IsInMerge &&
                !GuideMgr::Instance().IsInGuide;
    // Hidden by its scale, never deactivated.
    if (btnAD != nullptr) Util::SetScale(&btnAD->gameObject(), adOffered ? 1.0f : 0.0f);
}

void UpgradeItemView::OnClick() {
    UpgradeInfo* current = info();
    // A second press in the frame of a purchase finds the button no longer affordable: it does nothing.
    if (current == nullptr || !current->CanUpgrade()) return;
    // The cost is taken before the upgrade is applied, because the record may name the next price
    // afterwards.
    CurrencyMgr::Instance().MinusValue(current->GetCost());
    Upgrade();
}

void UpgradeItemView::OnADClick() {
    // The record is looked up again when the reward arrives, not captured now. Affordability is
    // not asked, as the advert is offered just when CanUpgrade is false.
    AdManager::ShowRewardADOrTip(AD_PLACEMENT, [this] {
        UpgradeInfo* current = info();
        // The roster may have changed while the advert played: a full quay takes no crane and a
        // roster without three of a level has nothing to merge.
        if (current == nullptr || current->IsMax()) {
            qs::log::Warn("AD_Upgrade: the upgrade is no longer possible; the reward is not applied");
            return;
        }
        Upgrade();
    });
}

void UpgradeItemView::Upgrade() {
    UpgradeInfo* current = info();
    if (current == nullptr) return;
    current->Upgrade();
    Refresh();
    const GuideMgr& guide = GuideMgr::Instance();
    // The guide step ends only if this item is the one it asks for; another upgrade bought
    // meanwhile leaves it open.
    if (guide.IsInGuide &&
        ((guide.CurGuideType == GuideType::AddCrane && upgradeType == UpgradeType::AddCrane) ||
         (guide.CurGuideType == GuideType::Merge && upgradeType == UpgradeType::Merge)))
        Send::SendMsg(SendType::CurGuideOver);
}

qs::Vec3 UpgradeItemView::GetPos() const {
    return ItemGO != nullptr ? ItemGO->transform().position() : qs::Vec3{};
}
