/*
 * Reads from JSON whether the masking graphic is drawn and whether the mask is enabled.
 */
#include "engine/ui/Mask.h"

#include "engine/content/FieldReader.h"

namespace qs {

bool Mask::LoadFields(const nlohmann::json& fields, std::string& error) {
    FieldReader r(fields, error);
    r.Bool("showMaskGraphic", showMaskGraphic).Enabled(*this);
    return r.Finish();
}

} // namespace qs
