/*
 * Puts clickHand on the world position of the button that the running guide step wants pressed,
 * asking MainWindow for it. The Sell step is read again on each Update because that button moves,
 * while the two upgrade steps are placed only when SetHand is called from elsewhere, as OnPreOpen
 * does.
 */
#include "ui/screens/HandWindow.h"

#include "guide/GuideMgr.h"
#include "ui/framework/Util.h"
#include "ui/screens/MainWindow.h"

void HandWindow::InitCtrl() {
    clickHand = Util::GetChild(&gameObject(), "bg/Click");
}

void HandWindow::Update() {
    if (GuideMgr::Instance().CurGuideType == GuideType::Sell) SetHand();
}

void HandWindow::SetHand() {
    MainWindow* main = MainWindow::Instance();
    if (clickHand == nullptr || main == nullptr) return;
    switch (GuideMgr::Instance().CurGuideType) {
    case GuideType::Sell:
        clickHand->transform().SetPosition(main->GetSellButtonPos());
        break;
    case GuideType::AddCrane:
    case GuideType::Merge: {
        const UpgradeType type = GuideMgr::Instance().CurGuideType == GuideType::AddCrane
                                     ? UpgradeType::AddCrane
                                     : UpgradeType::Merge;
        // Without a bottom bar or a matching item the hand stays where it last was.
        if (const UpgradeItemView* item =
                main->bottomView ? main->bottomView->GetUpgradeItemView(type) : nullptr)
            clickHand->transform().SetPosition(item->GetPos());
        break;
    }
    case GuideType::None:
        break;
    }
}
