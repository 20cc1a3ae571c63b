/*
 * Counts requests for the store's rating dialog in one counter shared by all callers, logging a
 * line for each.
 */
#include "engine/services/RateDialog.h"

#include "engine/core/Log.h"

namespace qs {
namespace {
int asked = 0;
} // namespace

void RateDialog::ShowRate() {
    ++asked;
    log::Info("RateUtils.ShowRate: the store's rating dialog was asked for");
}

int RateDialog::TimesAsked() {
    return asked;
}

void RateDialog::Reset() {
    asked = 0;
}

} // namespace qs
