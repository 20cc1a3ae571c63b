#pragma once
// Turns the input state into pointer events on the UI, once a frame before the components' frame calls
// (a frame stepper of order -100). Each pointer is followed on its own: the mouse (pointer -1, button 0)
// and every finger (pointer = finger id); while a finger drives the primary pointer, the mouse is not
// followed, so one tap never counts twice.
//
// For each pointer and frame: the topmost raycast target under it is found; a press sends PointerDown to
// the nearest object, from that target upwards, that takes it; moving past the drag threshold begins a
// drag of the nearest object that takes drag events (BeginDrag, then Drag while it moves, EndDrag on
// release) and ends any chance of a click; a release sends PointerUp to the pressed object, and
// PointerClick when it happens over the same object that took the press. PointerEnter and PointerExit
// follow the target as it changes, sent to each object between the old and new target and their common
// ancestor. Handlers that throw are logged and the frame goes on; steady frames allocate nothing.

#include "engine/input/Input.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/ui/PointerEventData.h"

namespace qs {

class GameObject;

class EventSystem final : public FrameStepper {
public:
    static constexpr int STEP_ORDER = -100;
    static constexpr int MOUSE_POINTER_ID = -1;

    static EventSystem& Instance();

    bool enabled = true;
    // Screen pixels a pointer must move from its press before a drag begins.
    float dragThreshold = 10;
    // Seconds (unscaled) within which a press on the same object counts as a further click.
    float multiClickInterval = 0.3f;

    void Step() override;
    // Forgets every pointer without sending anything (tests, and a front end that lost focus).
    void Reset();

    // The last state of a pointer; nullptr for a pointer never seen.
    const PointerEventData* GetPointer(int pointerId) const;
    // Whether the pointer is over a raycast target. For the mouse pointer while a finger drives the
    // primary pointer, that finger is asked, so game code reading the primary pointer can ask this.
    bool IsPointerOverUi(int pointerId = MOUSE_POINTER_ID) const;

    // Sends the event to every enabled handler for it on `target`; returns whether there was one.
    static bool Execute(GameObject* target, PointerEventType type, const PointerEventData& data);
    // The nearest object from `start` upwards with an enabled handler for one of `types`.
    static GameObject* FindHandler(GameObject* start, PointerEventMask types);

private:
    struct Pointer {
        // The slot belongs to a pointer id; a finger's slot keeps its id (and its click count) after
        // the finger lifts, until another finger needs the slot.
        bool used = false;
        bool live = false;   // the finger is down (always, for the mouse)
        bool down = false;   // pressed
        bool seen = false;   // found among this frame's touches
        bool placed = false; // has a position, so movement can be measured
        int stillFrames = 0; // frames the mouse has hovered without moving since it last looked
        PointerEventData data;
        Ref<GameObject> clickTarget; // the nearest click handler under the press
        Ref<GameObject> upTarget;    // the nearest PointerUp handler under the press
        Ref<GameObject> lastPress;   // for counting clicks in a row
    };
    static constexpr int MAX_POINTERS = Input::MAX_TOUCHES + 1;
    // A still mouse looks again at what lies under it every this many frames.
    static constexpr int HOVER_RECHECK_FRAMES = 6;

    Pointer* FingerSlot(int fingerId, bool create);
    void ProcessTouches();
    void ProcessMouse();
    void Process(Pointer& p, Vec2 position, bool press, bool release, bool cancel, bool leaves);
    void Press(Pointer& p, GameObject* hit);
    void Release(Pointer& p, GameObject* hit, bool cancel);
    void DragStep(Pointer& p);
    void UpdateHover(Pointer& p, GameObject* hit);

    // Slot 0 is the mouse; the rest are fingers.
    Pointer pointers[MAX_POINTERS];
};

} // namespace qs
