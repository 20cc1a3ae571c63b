/*
 * Answers pointer-down and pointer-up events with short scale tweens that share one handle, so the
 * newer replaces the older.
 */
#pragma once
// Press feedback: a button shrinks a little while pressed and springs back when released.

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerHandler.h"

class ClickEffectProxy : public qs::Component, public qs::PointerHandler {
    QS_COMPONENT(ClickEffectProxy)

public:
    bool LoadFields(const nlohmann::json& fields, std::string& error) override;
    // Only a new press looks at this; a release after an accepted press still springs back.
    void SetCanClick(bool value) { canClick = value; }

    qs::PointerEventMask HandledPointerEvents() const override {
        return qs::MaskOf(qs::PointerEventType::PointerDown) | qs::MaskOf(qs::PointerEventType::PointerUp);
    }
    void OnPointerDown(const qs::PointerEventData& data) override;
    void OnPointerUp(const qs::PointerEventData& data) override;

    // Amount subtracted from each axis, not a factor; content may give 0 to 1.
    float scaleMul = 0.1f;
    qs::Tween scaleTW;
    qs::Vec3 startScale{1, 1, 1};
    bool isClick = false;
    bool canClick = true;

    static constexpr float PRESS_SECONDS = 0.1f;

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }
};
