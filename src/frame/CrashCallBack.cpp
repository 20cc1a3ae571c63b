#include "frame/CrashCallBack.h"

#include "engine/core/CrashHandler.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "persistence/LocalSave.h"

namespace {
// A crash inside a change of the store leaves it half written in memory; flushing that would turn a
// crash into a damaged save, so the flush is skipped and the last flushed state stays on disk.
void FlushIfSafe() {
    if (qs::PrefsStore::Instance().IsBusy()) return;
    LocalSave::SaveAll();
}
} // namespace

void CrashCallBack::Awake() {
    qs::log::Info("【CrashCallBack :Try InitCarshCallBack");
    qs::CrashCallbacks callbacks;
    callbacks.onInstalled = &CarshInitCallBack;
    callbacks.onSignal = [](int) { CarshCallBack(); };
    callbacks.onTerminate = &CarshHandle;
    qs::CrashHandler::Init(callbacks);
}

void CrashCallBack::CarshInitCallBack() {
    qs::log::Info("【CrashCallBack :InitCarshCallBack");
}

void CrashCallBack::CarshCallBack() {
    FlushIfSafe();
    qs::log::Info("【CrashCallBack :CarshCallBack");
}

void CrashCallBack::CarshHandle() {
    FlushIfSafe();
    qs::log::Info("【CrashCallBack :CarshHandle");
}
