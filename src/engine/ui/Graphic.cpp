/*
 * Registers a graphic as the one its object's RectTransform links to, and reads the fields that
 * graphics share.
 */
#include "engine/ui/Graphic.h"

#include "engine/content/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace qs {

RectTransform& Graphic::rectTransform() const {
    return RectTransform::Require(gameObject());
}

float Graphic::InheritedAlpha() const {
    return color.a * CanvasGroup::AlphaAt(gameObject());
}

void Graphic::Awake() {
    RectTransform& rt = RectTransform::Require(gameObject());
    // The first graphic keeps the link; a later one only logs a warning and stays unlinked.
    if (Graphic* other = rt.graphicLink.Get(); other != nullptr && other != this) {
        log::Warn("{}: a second graphic ({}) is ignored; {} stays", gameObject().name(), GetTypeName(),
                  other->GetTypeName());
        return;
    }
    rt.graphicLink = this;
}

// A second graphic that was ignored fails this comparison, so destroying it leaves the first one's
// link alone.
void Graphic::OnDestroy() {
    if (RectTransform* rt = RectTransform::Of(gameObject()); rt != nullptr && rt->graphicLink.Get() == this)
        rt->graphicLink.Reset();
}

// "alpha" is read after "color", so it has the last word on color.a when both are given.
void Graphic::ReadGraphicFields(FieldReader& reader) {
    reader.Color("color", color)
        .Float("alpha", color.a, 0, 1)
        .Bool("raycastTarget", raycastTarget)
        .Enabled(*this);
}

} // namespace qs
