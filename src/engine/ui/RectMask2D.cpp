/*
 * Reads the clipper's only content field, its enabled flag, from JSON.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/content/FieldReader.h"

namespace qs {

bool RectMask2D::LoadFields(const nlohmann::json& fields, std::string& error) {
    FieldReader r(fields, error);
    r.Enabled(*this);
    return r.Finish();
}

} // namespace qs
