/*
 * Shows one of two result panels according to the current level's IsSucceed, and turns a press of
 * that panel's button into a message followed by a switch to the Main state. The outcome is read
 * once per opening, in OnPreOpen, so it must be settled before the window opens.
 */
#include "ui/screens/GameOverWindow.h"

#include "engine/ui/Button.h"
#include "frame/GameStateMgr.h"
#include "frame/Send.h"
#include "port/LevelMgr.h"
#include "ui/framework/Util.h"

void GameOverWindow::InitCtrl() {
    view_WinView = Util::GetChild(&gameObject(), "Root/win");
    view_LoseView = Util::GetChild(&gameObject(), "Root/lose");
    btnNext = Util::GetChildControl<qs::Button>(view_WinView, "btnNext");
    btnReplay = Util::GetChildControl<qs::Button>(view_LoseView, "btnRestart");
}

void GameOverWindow::OnPreOpen() {
    const bool succeed = LevelMgr::Instance().CurLevel().IsSucceed;
    if (view_WinView != nullptr) view_WinView->SetActive(succeed);
    if (view_LoseView != nullptr) view_LoseView->SetActive(!succeed);
}

void GameOverWindow::InitMsg() {
    if (btnNext != nullptr) btnNext->onClick.Add([this] { OnBtnNextClick(); }, this);
    if (btnReplay != nullptr) btnReplay->onClick.Add([this] { OnBtnReplayClick(); }, this);
}

void GameOverWindow::ClearMsg() {
    // RemoveOwner finds the handler by the owner pointer that InitMsg passed to Add, so the two
    // methods must keep using the same one.
    if (btnNext != nullptr) btnNext->onClick.RemoveOwner(this);
    if (btnReplay != nullptr) btnReplay->onClick.RemoveOwner(this);
}

void GameOverWindow::OnBtnNextClick() {
    Send::SendMsg(SendType::LevelUp);
    GameStateMgr::Instance().SwitchState(GameState::Main);
}

void GameOverWindow::OnBtnReplayClick() {
    Send::SendMsg(SendType::Replay);
    GameStateMgr::Instance().SwitchState(GameState::Main);
}
