/*
 * Shrinks the object while the pointer holds it, then tweens it back to the scale read in Awake.
 */
#include "effects/ClickEffectProxy.h"

#include "engine/content/FieldReader.h"
#include "engine/scene/GameObject.h"

bool ClickEffectProxy::LoadFields(const nlohmann::json& fields, std::string& error) {
    qs::FieldReader r(fields, error);
    r.Float("scaleMul", scaleMul, 0, 1);
    return r.Finish();
}

void ClickEffectProxy::Awake() {
    startScale = transform().localScale();
    canClick = true;
}

void ClickEffectProxy::OnPointerDown(const qs::PointerEventData&) {
    if (!canClick) return;
    isClick = true;
    // Ending the running tween first keeps a quick press and release from having two tweens write
    // the scale.
    scaleTW.Kill(false);
    // A start scale of 2 with scaleMul 0.1 goes to 1.9.
    scaleTW = qs::TweenLocalScale(&gameObject(), startScale - qs::Vec3::One() * scaleMul, PRESS_SECONDS);
}

void ClickEffectProxy::OnPointerUp(const qs::PointerEventData&) {
    if (!isClick) return;
    scaleTW.Kill(false);
    scaleTW = qs::TweenLocalScale(&gameObject(), startScale, PRESS_SECONDS);
}
