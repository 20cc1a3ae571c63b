#pragma once
// Clips the children to this object's rectangle, in the shape of its graphic when drawn (a rounded
// image masks with rounded corners); hits are clipped to the rectangle.

#include "engine/ui/Clipper.h"

namespace qs {

class Mask final : public Clipper {
    QS_COMPONENT(Mask)
public:
    // Draw the masking graphic itself, or use it only as the mask's shape.
    bool showMaskGraphic = true;

    bool LoadFields(const nlohmann::json& fields, std::string& error) override;
};

} // namespace qs
