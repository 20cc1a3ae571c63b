/*
 * Turns pointer events into a visual state and click callbacks. The events only set two flags,
 * hovered and pressed; state() works out the result afresh on each call, and tint() maps it to a
 * colour, so a change in a CanvasGroup above shows without any notification.
 */
#include "engine/ui/Button.h"

#include "engine/content/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace qs {

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAt(gameObject());
}

SelectionState Button::state() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    // Pressed needs both flags: a press that slides off the button shows Normal, and shows Pressed
    // again if it returns before the release.
    if (pressed && hovered) return SelectionState::Pressed;
    if (hovered) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Button::tint() const {
    switch (state()) {
    case SelectionState::Normal:
        return normalColor;
    case SelectionState::Highlighted:
        return highlightedColor;
    case SelectionState::Pressed:
        return pressedColor;
    case SelectionState::Disabled:
        return disabledColor;
    }
    return normalColor;
}

PointerEventMask Button::HandledPointerEvents() const {
    return MaskOf(PointerEventType::PointerEnter) | MaskOf(PointerEventType::PointerExit) |
           MaskOf(PointerEventType::PointerDown) | MaskOf(PointerEventType::PointerUp) |
           MaskOf(PointerEventType::PointerClick);
}

void Button::OnPointerEnter(const PointerEventData&) {
    hovered = true;
}
void Button::OnPointerExit(const PointerEventData&) {
    hovered = false;
}
void Button::OnPointerDown(const PointerEventData&) {
    // Recorded even while not interactable, so the state is right as soon as the button can be
    // used again.
    pressed = true;
}
void Button::OnPointerUp(const PointerEventData&) {
    pressed = false;
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke(gameObject().name(), "onClick");
}

void Button::OnDisable() {
    // Without this, a button disabled under the pointer would come back with its old highlight or
    // press.
    pressed = false;
    hovered = false;
}

bool Button::LoadFields(const nlohmann::json& fields, std::string& error) {
    FieldReader r(fields, error);
    r.Bool("interactable", interactable)
        .Color("normalColor", normalColor)
        .Color("highlightedColor", highlightedColor)
        .Color("pressedColor", pressedColor)
        .Color("disabledColor", disabledColor)
        .Enabled(*this);
    return r.Finish();
}

} // namespace qs
