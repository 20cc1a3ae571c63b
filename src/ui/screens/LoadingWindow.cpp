/*
 * Listens for LoadingProgress between InitMsg and ClearMsg; the handler reads argument 0 as a
 * float and drops it, so nothing on screen changes.
 */
#include "ui/screens/LoadingWindow.h"

#include "frame/Send.h"

void LoadingWindow::InitMsg() {
    Send::RegisterMsg(SendType::LoadingProgress,
                      BroadcastCallBack::Of<&LoadingWindow::OnLoadingProgress>(this));
}

void LoadingWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::LoadingProgress,
                        BroadcastCallBack::Of<&LoadingWindow::OnLoadingProgress>(this));
}

void LoadingWindow::OnLoadingProgress(MsgArgs _objs) {
    (void)ArgFloat(_objs, 0);
}
