/*
 * Shows one WorldInfo as a button face and carries out the press on it. SetInfo ties the view to
 * its world and Refresh derives the whole face from the unlock flag, the current world and the
 * gold, so Refresh must be called again whenever one of these changes. A press checks the gold
 * anew, pays and unlocks if needed, then hands the travel to SwitchWindow and closes the map.
 */
#include "ui/screens/MapItemView.h"

#include "economy/AcNumMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/UpgradeMgr.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "frame/Send.h"
#include "port/WorldMgr.h"
#include "ui/framework/Util.h"
#include "ui/framework/WindowMgr.h"
#include "ui/screens/SwitchWindow.h"

MapItemView::MapItemView(qs::GameObject* itemGO) : ItemGO(itemGO) {
    btnUnlock = Util::GetChildControl<qs::Button>(ItemGO, "btnUnlock");
    goGO = Util::GetChild(ItemGO, "btnUnlock/txtGO");
    okGO = Util::GetChild(ItemGO, "btnUnlock/imgOK");
    imgButton = Util::GetChildControl<qs::Image>(ItemGO, "btnUnlock");
    shadowButton = Util::GetChildControl<qs::Shadow>(ItemGO, "btnUnlock");
    txtCount = Util::GetChildControl<qs::Text>(ItemGO, "btnUnlock/txtCount");
    if (btnUnlock != nullptr) btnUnlock->onClick.Add([this] { OnButtonClick(); }, this);
}

void MapItemView::SetInfo(WorldInfo* worldInfo) {
    info = worldInfo;
    Refresh();
}

void MapItemView::Refresh() {
    if (info == nullptr) return;
    const bool unlocked = info->IsUnlock;
    const bool current = WorldMgr::Instance().CurWorldIndex == info->WorldIndex;
    const double cost = info->GetUnlockCost();
    // Of the three marks exactly one applies: the price while locked, GO when unlocked elsewhere,
    // the tick for the world in play.
    if (goGO != nullptr) goGO->SetActive(unlocked && !current);
    if (okGO != nullptr) okGO->SetActive(unlocked && current);
    if (txtCount != nullptr) {
        txtCount->gameObject().SetActive(!unlocked);
        txtCount->SetText(AcNumMgr::ACNum(cost, false, 3));
    }
    // An unlocked world stays usable however little gold is left. A locked one at a price of 500
    // is grey and cannot be pressed with 499 gold, and is green with 500.
    const bool usable = CurrencyMgr::Instance().Gold() >= cost || unlocked;
    if (imgButton != nullptr) imgButton->color = Util::HexToColor(usable ? UNLOCK : LOCK);
    if (shadowButton != nullptr)
        shadowButton->effectColor = Util::HexToColor(usable ? UNLOCK_SHADOW : LOCK_SHADOW);
    if (btnUnlock != nullptr) btnUnlock->interactable = usable;
}

void MapItemView::OnButtonClick() {
    if (info == nullptr) return;
    // A travel in the middle of a merge or of another switch would move cranes and windows under
    // them: it is refused, and nothing is bought.
    if (UpgradeMgr::Instance().IsInMerge || WindowMgr::Instance().IsOpen(SwitchWindow::TypeName)) {
        qs::log::Warn("MapItemView: a merge or a world switch is under way; the travel is refused");
        return;
    }
    // The index is copied out so that the action given to the fade holds a plain number, and not
    // this view or its info, when it runs.
    const int index = info->WorldIndex;
    if (!info->IsUnlock) {
        const double cost = info->GetUnlockCost();
        // The face's state may be older than this frame's gold: a press that cannot pay buys nothing.
        if (CurrencyMgr::Instance().Gold() < cost) return;
        CurrencyMgr::Instance().MinusValue(cost);
        info->Unlock();
    }
    // A world just bought is not the current one, so buying goes straight on to the travel. A
    // press on the world being played only closes the map.
    if (WorldMgr::Instance().CurWorldIndex != index) {
        if (SwitchWindow* fade = SwitchWindow::Instance())
            fade->OpenWindow([index] { Send::SendMsg(SendType::ToWorld, {int32_t{index}}); });
    }
    WindowMgr::Instance().CloseWindow("MapWindow");
}
