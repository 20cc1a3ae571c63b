#pragma once
// A relay of pointer events to handlers added by code: one entry per event type, each a list of
// handlers taking the event's data. A trigger takes an event type only while it has a handler for it,
// so a trigger that listens to presses does not swallow the clicks of a button behind it.

#include "engine/scene/Component.h"
#include "engine/ui/HandlerList.h"
#include "engine/ui/PointerHandler.h"

#include <array>

namespace qs {

class EventTrigger final : public Component, public PointerHandler {
    QS_COMPONENT(EventTrigger)
public:
    using Callback = HandlerList<void(const PointerEventData&)>;
    struct Entry {
        PointerEventType eventID = PointerEventType::PointerDown;
        Callback callback;
    };

    // The entry for a type; nullptr when there is none yet.
    Entry* FindEntry(PointerEventType type);
    // The entry for a type, made when there is none.
    Entry& GetOrAddEntry(PointerEventType type);
    HandlerId AddListener(PointerEventType type, Callback::Handler handler, const void* owner = nullptr);
    bool RemoveListener(PointerEventType type, HandlerId id);
    // Removes the handlers of `owner` from every entry; returns how many.
    int RemoveOwner(const void* owner);
    void RemoveAllListeners(PointerEventType type);
    void RemoveAllListeners();

    PointerEventMask HandledPointerEvents() const override;
    void OnPointerEnter(const PointerEventData& data) override {
        Relay(PointerEventType::PointerEnter, data);
    }
    void OnPointerExit(const PointerEventData& data) override { Relay(PointerEventType::PointerExit, data); }
    void OnPointerDown(const PointerEventData& data) override { Relay(PointerEventType::PointerDown, data); }
    void OnPointerUp(const PointerEventData& data) override { Relay(PointerEventType::PointerUp, data); }
    void OnPointerClick(const PointerEventData& data) override {
        Relay(PointerEventType::PointerClick, data);
    }
    void OnBeginDrag(const PointerEventData& data) override { Relay(PointerEventType::BeginDrag, data); }
    void OnDrag(const PointerEventData& data) override { Relay(PointerEventType::Drag, data); }
    void OnEndDrag(const PointerEventData& data) override { Relay(PointerEventType::EndDrag, data); }

    bool LoadFields(const nlohmann::json& fields, std::string& error) override;

protected:
    bool WantsUpdate() const override { return false; }

private:
    void Relay(PointerEventType type, const PointerEventData& data);

    // Fixed slots, one per type: an entry never moves, even when a handler adds another type's entry.
    std::array<Entry, POINTER_EVENT_TYPES> slots;
    PointerEventMask present = 0;
};

} // namespace qs
