#pragma once
// Turns its object about its own axes by `speed` Euler degrees a second of game time.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class RotateProxy : public qs::Component {
    QS_COMPONENT(RotateProxy)

public:
    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

    qs::Vec3 speed{0, 0, 90};

protected:
    void Update() override;
};
