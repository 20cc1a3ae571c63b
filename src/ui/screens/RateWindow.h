#pragma once
// The rating prompt: "rate now" asks for the store's rating dialog, "later" only closes it.

#include "ui/framework/BaseWindowWrapper.h"

namespace qs {
class Button;
}

class RateWindow : public BaseWindowWrapper<RateWindow> {
    QS_COMPONENT(RateWindow)

public:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnYesClick();
    void OnNoClick();

    qs::Button* btnYes = nullptr;
    qs::Button* btnNo = nullptr;
};
