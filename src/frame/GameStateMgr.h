#pragma once
// The game-state switcher: entering a state closes every window group and opens that state's window.

#include "frame/GameState.h"
#include "frame/Singleton.h"

class GameStateMgr : public Singleton<GameStateMgr> {
public:
    void Init() {}
    void Clear() {}
    void SwitchState(GameState state);

    GameState curState = GameState::None;
};
