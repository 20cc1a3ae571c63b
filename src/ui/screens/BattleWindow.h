#pragma once
// The window of the Battle state: a full-screen input surface that passes its pointer down, up and
// drag on as bus messages. The port game never enters that state and nothing listens.

#include "ui/framework/BaseWindowWrapper.h"

namespace qs {
class EventTrigger;
}

class BattleWindow : public BaseWindowWrapper<BattleWindow> {
    QS_COMPONENT(BattleWindow)

public:
    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;

    qs::EventTrigger* imgCtrl = nullptr;
};
