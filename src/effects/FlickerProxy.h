#pragma once
// Makes the text on its object blink: its alpha follows |sin| of a clock running at 1.5 times game
// time (a period of about 2.09 s), restarted each time the object is enabled.

#include "engine/scene/Component.h"

namespace qs {
class Text;
}

class FlickerProxy : public qs::Component {
    QS_COMPONENT(FlickerProxy)

public:
    float timer = 0;
    qs::Text* txt = nullptr;

protected:
    void Start() override;
    void OnEnable() override { timer = 0; }
    void Update() override;
};
