/*
 * Keeps a link from the object's RectTransform to its clipping component, and on destruction
 * clears it only if it still points to this component.
 */
#include "engine/ui/Clipper.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace qs {

void Clipper::Awake() {
    RectTransform::Require(gameObject()).clipperLink = this;
}

void Clipper::OnDestroy() {
    if (RectTransform* rt = RectTransform::Of(gameObject()); rt != nullptr && rt->clipperLink.Get() == this)
        rt->clipperLink.Reset();
}

} // namespace qs
