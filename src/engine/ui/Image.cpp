/*
 * Sizes an image's rectangle to its sprite and reads the image's fields from JSON.
 */
#include "engine/ui/Image.h"

#include "engine/content/FieldReader.h"
#include "engine/ui/RectTransform.h"

namespace qs {

void Image::SetNativeSize() {
    if (!sprite || sprite->width <= 0 || sprite->height <= 0) return;
    // Goes through SetSize, not SetSizeDelta, so an image with stretched anchors also ends at the
    // sprite's size.
    rectTransform().SetSize({static_cast<float>(sprite->width), static_cast<float>(sprite->height)});
}

bool Image::LoadFields(const nlohmann::json& fields, std::string& error) {
    FieldReader r(fields, error);
    ReadGraphicFields(r);
    r.String("atlas", spriteAtlas)
        .String("sprite", spriteName)
        .Float("cornerRadius", cornerRadius, 0)
        .Bool("preserveAspect", preserveAspect);
    return r.Finish();
}

} // namespace qs
