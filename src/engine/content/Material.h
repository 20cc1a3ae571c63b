#pragma once
// Surface settings that templates can share by name: a colour and flat or smooth shading; and the
// physical surface settings of the template features (friction, bounciness).

#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>

namespace qs {

struct Material {
    std::string resourcePath;
    Color color = Color::White();
    bool smooth = false;
};

struct PhysicMaterial {
    std::string resourcePath;
    float friction = 0.6f;
    float bounciness = 0.0f;
};

// Loaded from JSON ({"color":"#RRGGBB","smooth":false} and {"friction":0.6,"bounciness":0}); nothing
// when absent or malformed (`error` tells what was wrong).
std::shared_ptr<const Material> LoadMaterial(std::string_view resourcePath, std::string& error);
std::shared_ptr<const PhysicMaterial> LoadPhysicMaterial(std::string_view resourcePath, std::string& error);

} // namespace qs
