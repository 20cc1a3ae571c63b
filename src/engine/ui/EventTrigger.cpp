/*
 * Stores handlers in one slot per event type and passes each pointer event to the slot of its
 * type. A bit mask records which slots have been set up as entries, while the types reported to
 * the event system depend on which slots hold handlers now.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/content/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace qs {

EventTrigger::Entry* EventTrigger::FindEntry(PointerEventType type) {
    if ((present & MaskOf(type)) == 0) return nullptr;
    return &slots[static_cast<size_t>(type)];
}

// The slot exists from the start; the first request only stamps its type and sets its bit, which
// FindEntry needs to return it.
EventTrigger::Entry& EventTrigger::GetOrAddEntry(PointerEventType type) {
    Entry& e = slots[static_cast<size_t>(type)];
    if ((present & MaskOf(type)) == 0) {
        e.eventID = type;
        present |= MaskOf(type);
    }
    return e;
}

HandlerId EventTrigger::AddListener(PointerEventType type, Callback::Handler handler, const void* owner) {
    return GetOrAddEntry(type).callback.Add(std::move(handler), owner);
}

// Uses FindEntry, so removing from a type without an entry returns false and creates nothing.
bool EventTrigger::RemoveListener(PointerEventType type, HandlerId id) {
    Entry* e = FindEntry(type);
    return e != nullptr && e->callback.Remove(id);
}

int EventTrigger::RemoveOwner(const void* owner) {
    int n = 0;
    for (Entry& e : slots)
        n += e.callback.RemoveOwner(owner);
    return n;
}

// The entry itself stays, so pointers from FindEntry remain good.
void EventTrigger::RemoveAllListeners(PointerEventType type) {
    if (Entry* e = FindEntry(type)) e->callback.RemoveAll();
}

void EventTrigger::RemoveAllListeners() {
    for (Entry& e : slots)
        e.callback.RemoveAll();
}

// Worked out from the handler lists, not from `present`: an entry whose last handler was removed
// no longer takes its event, which can then reach an object further up.
PointerEventMask EventTrigger::HandledPointerEvents() const {
    PointerEventMask mask = 0;
    for (size_t i = 0; i < slots.size(); ++i)
        if (!slots[i].callback.Empty()) mask |= MaskOf(static_cast<PointerEventType>(i));
    return mask;
}

void EventTrigger::Relay(PointerEventType type, const PointerEventData& data) {
    if (Entry* e = FindEntry(type)) e->callback.Invoke(gameObject().name(), EnumName(type), data);
}

bool EventTrigger::LoadFields(const nlohmann::json& fields, std::string& error) {
    FieldReader r(fields, error);
    r.Enabled(*this);
    return r.Finish();
}

} // namespace qs
