/*
 * Wires two buttons that both close the window; the yes button first goes through RateMgr to ask
 * for the rating dialog. The handlers are added in InitMsg and dropped in ClearMsg under the same
 * owner, so a new button needs a line in both.
 */
#include "ui/screens/RateWindow.h"

#include "engine/ui/Button.h"
#include "ui/framework/Util.h"
#include "ui/screens/RateMgr.h"

void RateWindow::InitCtrl() {
    btnYes = Util::GetChildControl<qs::Button>(&gameObject(), "Root/BG/btnYes");
    btnNo = Util::GetChildControl<qs::Button>(&gameObject(), "Root/BG/btnNo");
}

void RateWindow::InitMsg() {
    if (btnYes != nullptr) btnYes->onClick.Add([this] { OnYesClick(); }, this);
    if (btnNo != nullptr) btnNo->onClick.Add([this] { OnNoClick(); }, this);
}

void RateWindow::ClearMsg() {
    if (btnYes != nullptr) btnYes->onClick.RemoveOwner(this);
    if (btnNo != nullptr) btnNo->onClick.RemoveOwner(this);
}

void RateWindow::OnYesClick() {
    RateMgr::Instance().ShowRate();
    CloseWindow();
}

void RateWindow::OnNoClick() {
    CloseWindow();
}
