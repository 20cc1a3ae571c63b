#pragma once
// Clips the children to this object's rectangle, drawn with a scissor rectangle rather than a shape.

#include "engine/ui/Clipper.h"

namespace qs {

class RectMask2D final : public Clipper {
    QS_COMPONENT(RectMask2D)
public:
    bool LoadFields(const nlohmann::json& fields, std::string& error) override;
};

} // namespace qs
