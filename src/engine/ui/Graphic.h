#pragma once
// Base of everything on a canvas that is drawn: a colour with its alpha, and whether the element takes
// pointer hits (`raycastTarget`). The renderer draws graphics; the event system hit-tests them. Plain
// fields are read when they are used; nothing reacts to their change. One graphic per object.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace qs {

class FieldReader;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White(); // the alpha is color.a
    bool raycastTarget = true;

    float alpha() const { return color.a; }
    void SetAlpha(float value) { color.a = value; }

    RectTransform& rectTransform() const;
    // The alpha as drawn: this graphic's, times every CanvasGroup's on and above its object.
    float InheritedAlpha() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }
    // The fields every graphic takes: "color", "alpha", "raycastTarget", "enabled".
    void ReadGraphicFields(FieldReader& reader);
};

} // namespace qs
