#pragma once
// The end-of-level window of the GameOver state: the win view with its next button, or the lose view
// with its restart button, by the current level's outcome; either button returns to the Main state.

#include "ui/framework/BaseWindowWrapper.h"

namespace qs {
class Button;
}

class GameOverWindow : public BaseWindowWrapper<GameOverWindow> {
    QS_COMPONENT(GameOverWindow)

public:
    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnBtnNextClick();
    void OnBtnReplayClick();

    qs::GameObject* view_WinView = nullptr;
    qs::GameObject* view_LoseView = nullptr;
    qs::Button* btnNext = nullptr;
    qs::Button* btnReplay = nullptr;
};
