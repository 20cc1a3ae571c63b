#include "effects/ClickEffectProxy.h"

#include "engine/scene/GameObject.h"

#include <nlohmann/json.hpp>

bool ClickEffectProxy::LoadFields(const nlohmann::json& j, std::string& error) {
    if (auto it = j.find("scaleMul"); it != j.end()) {
        if (!it->is_number()) {
            error = "\"scaleMul\" must be a number";
            return false;
        }
        scaleMul = it->get<float>();
    }
    return true;
}

void ClickEffectProxy::Awake() {
    startScale = transform().localScale();
    canClick = true;
}

void ClickEffectProxy::OnPointerDown(const qs::PointerEventData&) {
    if (!canClick) return;
    isClick = true;
    scaleTW.Kill(false);
    scaleTW = qs::TweenLocalScale(&gameObject(), startScale - qs::Vec3::One() * scaleMul, PRESS_SECONDS);
}

void ClickEffectProxy::OnPointerUp(const qs::PointerEventData&) {
    if (!isClick) return;
    scaleTW.Kill(false);
    scaleTW = qs::TweenLocalScale(&gameObject(), startScale, PRESS_SECONDS);
}
