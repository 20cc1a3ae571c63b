#pragma once
// Bobs its object up and down about its starting local height: y = start + sin(clock) × FloatMul,
// the clock running at FloatSpeed times game time.

#include "engine/scene/Component.h"

class FloatProxy : public qs::Component {
    QS_COMPONENT(FloatProxy)

public:
    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

    float FloatMul = 0.1f;
    float FloatSpeed = 2;
    float timer = 0;
    float start_y = 0;

protected:
    void Start() override;
    void Update() override;
};
