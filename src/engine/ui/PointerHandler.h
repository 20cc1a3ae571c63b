#pragma once
// Implemented by components that take pointer events (Button, EventTrigger, and any of the game's own).
// The event system sends an event to the nearest object, from the raycast target upwards, with a handler
// that takes it, and there to every enabled handler component that does.

#include "engine/ui/PointerEventData.h"

namespace qs {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    // The events this handler takes now; it may change from call to call.
    virtual PointerEventMask HandledPointerEvents() const = 0;

    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}

    // Calls the method for `type`.
    void Deliver(PointerEventType type, const PointerEventData& data);
};

} // namespace qs
