#pragma once
// A button: clicked by a press and a release over it (a press that moves into a drag of something below
// is no click). Handlers in `onClick` run on each click while the button is interactable: its own flag,
// and every CanvasGroup above it. A button that is not interactable still takes the pointer (it lies on
// top) but does nothing. Its state gives the renderer a tint for the graphic on the same object.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/HandlerList.h"
#include "engine/ui/PointerHandler.h"

namespace qs {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Button final : public Component, public PointerHandler {
    QS_COMPONENT(Button)
public:
    HandlerList<void()> onClick;
    bool interactable = true;

    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;
    SelectionState state() const;
    // The colour of the current state.
    Color tint() const;

    PointerEventMask HandledPointerEvents() const override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

protected:
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    bool pressed = false;
    bool hovered = false;
};

} // namespace qs
