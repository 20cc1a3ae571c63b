#pragma once
// The tutorial's pointing hand over the button of the running step; it follows the sell button as
// it slides. It never takes the pointer: the press goes to the button under it.

#include "ui/framework/BaseWindowWrapper.h"

class HandWindow : public BaseWindowWrapper<HandWindow> {
    QS_COMPONENT(HandWindow)

public:
    void InitCtrl() override;
    void OnPreOpen() override { SetHand(); }
    void SetHand();

    qs::GameObject* clickHand = nullptr;

protected:
    bool WantsUpdate() const override { return true; }
    void Update() override;
};
