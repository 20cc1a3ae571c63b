#pragma once
// A short message over the screens ("No Ad Ready!"): it shows, waits, plays its closing animation and
// closes by itself; its close button skips the wait.

#include "engine/routine/RoutineRunner.h"
#include "ui/framework/BaseWindowWrapper.h"

namespace qs {
class AnimationPlayer;
class Button;
class Text;
} // namespace qs

class OrvoMsgTipWindow : public BaseWindowWrapper<OrvoMsgTipWindow> {
    QS_COMPONENT(OrvoMsgTipWindow)

public:
    static constexpr const char* NO_AD_TIP = "No Ad Ready!";
    static constexpr float SHOW_SECONDS = 1.5f;
    static constexpr float CLOSE_SECONDS = 0.5f;

    // Opens the tip that no advert is ready.
    static void ShowNoAdTip();

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnOpen() override;
    void OnPreClose() override;

    qs::Text* txtTitle = nullptr;
    qs::AnimationPlayer* bgAnim = nullptr;
    qs::Button* btnClose = nullptr;

private:
    // Plays the closing animation and closes, after `wait` seconds.
    void StartClosing(float wait);
    qs::RoutineHandle closing;
};
