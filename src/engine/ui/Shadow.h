#pragma once
// A drop shadow under the graphic on the same object: the renderer draws the graphic again in
// `effectColor`, moved by `effectDistance` (canvas units), before the graphic itself.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace qs {

class Shadow final : public Component {
    QS_COMPONENT(Shadow)
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};
    // Multiply the shadow's alpha by the graphic's.
    bool useGraphicAlpha = true;

    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

protected:
    bool WantsUpdate() const override { return false; }
};

} // namespace qs
