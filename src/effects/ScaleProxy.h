#pragma once
// Pulses its object's scale between MinScale and MaxScale: s = Min + (Max − Min) × (sin(clock) + 1) / 2,
// the clock running at Speed times game time.

#include "engine/scene/Component.h"

class ScaleProxy : public qs::Component {
    QS_COMPONENT(ScaleProxy)

public:
    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

    float MinScale = 0.9f;
    float MaxScale = 1.1f;
    float Speed = 3;
    float timer = 0;

protected:
    void Update() override;
};
