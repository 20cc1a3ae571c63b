/*
 * Switches state by closing the window groups, then opening the one window that belongs to the new
 * state.
 */
#include "frame/GameStateMgr.h"

#include "engine/core/Log.h"
#include "template/TemplateManagers.h"
#include "ui/framework/WindowMgr.h"

void GameStateMgr::SwitchState(GameState state) {
    // A repeated state is logged but still carried out.
    if (state == curState) qs::log::Error("The Same State, Please Check Code");
    // Set before any window closes or opens, so code run by those calls already reads the new
    // state.
    curState = state;
    for (int group = 0; group < GAME_STATE_COUNT; ++group)
        WindowMgr::Instance().CloseGroupWindow(group);
    switch (curState) {
    case GameState::None:
        break;
    case GameState::Loading:
        WindowMgr::Instance().OpenWindow("LoadingWindow");
        break;
    case GameState::Main:
        WindowMgr::Instance().OpenWindow("MainWindow");
        break;
    case GameState::Battle:
        WindowMgr::Instance().OpenWindow("BattleWindow");
        // The battle starts after its window has been opened.
        BattleMgr::Instance().StartBattle();
        break;
    case GameState::GameOver:
        WindowMgr::Instance().OpenWindow("GameOverWindow");
        break;
    default:
        qs::log::Error("Undefined:" + qs::EnumNameOrNumber(curState));
        break;
    }
}
