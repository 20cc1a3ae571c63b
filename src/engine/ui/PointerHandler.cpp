/*
 * Turns an event type into a call of the matching virtual method, whose base version does nothing.
 */
#include "engine/ui/PointerHandler.h"

namespace qs {

void PointerHandler::Deliver(PointerEventType type, const PointerEventData& data) {
    // The mask from HandledPointerEvents is not checked here, and a type without a case calls
    // nothing.
    switch (type) {
    case PointerEventType::PointerEnter:
        return OnPointerEnter(data);
    case PointerEventType::PointerExit:
        return OnPointerExit(data);
    case PointerEventType::PointerDown:
        return OnPointerDown(data);
    case PointerEventType::PointerUp:
        return OnPointerUp(data);
    case PointerEventType::PointerClick:
        return OnPointerClick(data);
    case PointerEventType::BeginDrag:
        return OnBeginDrag(data);
    case PointerEventType::Drag:
        return OnDrag(data);
    case PointerEventType::EndDrag:
        return OnEndDrag(data);
    }
}

} // namespace qs
