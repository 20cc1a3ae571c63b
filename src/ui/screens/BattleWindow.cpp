/*
 * Relays pointer events from the child imgCtrl to the message bus. InitMsg attaches three handlers
 * with this window as their owner, which lets ClearMsg remove them in one call.
 */
#include "ui/screens/BattleWindow.h"

#include "engine/ui/EventTrigger.h"
#include "frame/Send.h"
#include "ui/framework/Util.h"

void BattleWindow::InitCtrl() {
    imgCtrl = Util::GetChildControl<qs::EventTrigger>(&gameObject(), "imgCtrl");
}

void BattleWindow::InitMsg() {
    const std::pair<qs::PointerEventType, SendType> relays[] = {
        {qs::PointerEventType::PointerDown, SendType::CtrlDown},
        {qs::PointerEventType::PointerUp, SendType::CtrlUp},
        {qs::PointerEventType::Drag, SendType::CtrlDrag}};
    // A structured binding cannot be captured by clang 14 (the browser build's compiler).
    for (const auto& relay : relays) {
        const SendType message = relay.second;
        // The message carries a pointer to the event, so a listener should copy what it wants to
        // keep.
        Util::AddListener(
            imgCtrl, relay.first, [message](const qs::PointerEventData& e) { Send::SendMsg(message, {&e}); },
            this);
    }
}

void BattleWindow::ClearMsg() {
    if (imgCtrl != nullptr) imgCtrl->RemoveOwner(this);
}
