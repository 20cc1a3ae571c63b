#pragma once
// The fade between worlds: the screen is covered in 1.2 s, held covered 0.8 s while the world changes
// (the opener's action runs as the cover completes), and uncovered in 1.2 s; then it closes.

#include "engine/core/InlineFunction.h"
#include "engine/tween/Tween.h"
#include "ui/framework/BaseWindowWrapper.h"

namespace qs {
class Image;
}

class SwitchWindow : public BaseWindowWrapper<SwitchWindow> {
    QS_COMPONENT(SwitchWindow)

public:
    static constexpr float COVER_SECONDS = 1.2f;
    static constexpr float HOLD_SECONDS = 0.8f;

    void InitCtrl() override;
    // `callback` runs once the screen is fully covered; it is required.
    void OpenWindow(qs::Action callback);
    void OnPreOpen() override;

    qs::Image* imgSwitch = nullptr;
    qs::Action switchCallBack;

private:
    qs::Tween FadeTo(float alpha);
    void Uncover();
    qs::Tween fade;
};
