/*
 * Opens RateWindow unless the saved flag is set, and passes a "yes" from that window on to
 * qs::RateDialog. The flag is saved whatever the player then answers.
 */
#include "ui/screens/RateMgr.h"

#include "engine/services/RateDialog.h"
#include "persistence/LocalSave.h"
#include "ui/framework/WindowMgr.h"

void RateMgr::ShowRateWindow() {
    if (LocalSave::GetBool(IS_SHOWED, false)) return;
    WindowMgr::Instance().OpenWindow("RateWindow");
    isShowRate = true;
    LocalSave::SetBool(IS_SHOWED, true);
}

void RateMgr::ShowRate() {
    qs::RateDialog::ShowRate();
}
