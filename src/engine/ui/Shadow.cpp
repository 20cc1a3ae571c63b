/*
 * Reads a shadow's settings from its content fields.
 */
#include "engine/ui/Shadow.h"

#include "engine/content/FieldReader.h"

namespace qs {

bool Shadow::LoadFields(const nlohmann::json& fields, std::string& error) {
    FieldReader r(fields, error);
    // The alpha field comes after the colour, so that an explicit alpha has the last word.
    r.Color("effectColor", effectColor)
        .Float("effectAlpha", effectColor.a, 0, 1)
        .Vec2("effectDistance", effectDistance)
        .Bool("useGraphicAlpha", useGraphicAlpha)
        .Enabled(*this);
    return r.Finish();
}

} // namespace qs
