/*
 * Turns the presses, moves and touches that arrive between frames into a state that reads the same
 * for a whole frame. BeginFrame must run first: it clears the last frame's edges and shows the
 * releases that were held back. The feeding calls then write into one static state, which the
 * getters read without changing. Touches are found by finger among the slots that have not
 * finished, and the primary finger goes through the same press and release helpers as the mouse.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"

namespace qs {
namespace {

struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
    // Released in the frame it was pressed: the release shows in the next frame.
    bool pendingUp = false;
};

struct TouchSlot {
    Touch touch;
    // Lifted in the frame it went down: the touch ends in the next frame.
    bool pendingEnd = false;
    // Read together with pendingEnd: picks Canceled over Ended when the delayed end is shown.
    bool pendingCancel = false;
};

struct InputState {
    ButtonState buttons[Input::MOUSE_BUTTONS];
    Vec2 mousePos{};
    Vec2 scroll{};
    bool fromTouch = false;
    TouchSlot touches[Input::MAX_TOUCHES];
    int touchCount = 0;
    // A separate flag, since any int may be a finger id and none is free to mean "no finger".
    bool hasPrimaryFinger = false;
    int primaryFinger = 0;
};

InputState& State() {
    static InputState state;
    return state;
}

bool ValidButton(int button) {
    return button >= 0 && button < Input::MOUSE_BUTTONS;
}

void PressButton(ButtonState& b) {
    // Pressed again before a same-frame release showed: the button simply stays down.
    if (b.pendingUp) {
        b.pendingUp = false;
        return;
    }
    // A repeated press without a release between gives no second down edge.
    if (b.held) return;
    b.held = true;
    b.down = true;
}

// Example: press and release both arrive before frame 5. Frame 5 reads down and held, and the
// BeginFrame of frame 6 turns pendingUp into up.
void ReleaseButton(ButtonState& b) {
    if (!b.held || b.pendingUp) return;
    if (b.down) {
        b.pendingUp = true;
        return;
    }
    b.held = false;
    b.up = true;
}

// A finished slot is still reported to readers but takes no more events, so the same finger can go
// down again in a new slot.
bool Finished(const TouchSlot& s) {
    return s.pendingEnd || s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled;
}

// The touch of a finger that is still down; -1 when there is none.
int FindLive(int fingerId) {
    InputState& st = State();
    for (int i = 0; i < st.touchCount; ++i)
        if (st.touches[i].touch.fingerId == fingerId && !Finished(st.touches[i])) return i;
    return -1;
}

// Adds to the delta, so several moves in one frame sum up: x going 10, 14, 11 gives 4 - 3 = 1.
void MoveTouch(TouchSlot& s, Vec2 position) {
    s.touch.deltaPosition += position - s.touch.position;
    s.touch.position = position;
}

void EndTouch(int fingerId, Vec2 position, bool cancel) {
    InputState& st = State();
    int i = FindLive(fingerId);
    if (i < 0) return;
    TouchSlot& s = st.touches[i];
    // A cancel brings no real position, so the touch and the pointer stay where they last were.
    if (!cancel) MoveTouch(s, position);
    if (s.touch.phase == TouchPhase::Began) {
        s.pendingEnd = true;
        s.pendingCancel = cancel;
    } else {
        s.touch.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
    }
    // No other finger that is still down takes over the pointer; the next new touch does.
    if (st.hasPrimaryFinger && st.primaryFinger == fingerId) {
        st.hasPrimaryFinger = false;
        if (!cancel) st.mousePos = position;
        ReleaseButton(st.buttons[0]);
    }
}

} // namespace

bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && State().buttons[button].down;
}
bool Input::GetMouseButton(int button) {
    return ValidButton(button) && State().buttons[button].held;
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && State().buttons[button].up;
}
Vec2 Input::mousePosition() {
    return State().mousePos;
}
Vec2 Input::mouseScrollDelta() {
    return State().scroll;
}
bool Input::primaryFromTouch() {
    return State().fromTouch;
}
int Input::touchCount() {
    return State().touchCount;
}

Touch Input::GetTouch(int index) {
    const InputState& st = State();
    if (index < 0 || index >= st.touchCount) return {};
    return st.touches[index].touch;
}

void Input::BeginFrame() {
    InputState& st = State();
    for (ButtonState& b : st.buttons) {
        b.down = false;
        b.up = false;
        if (b.pendingUp) {
            b.pendingUp = false;
            b.held = false;
            b.up = true;
        }
    }
    st.scroll = {};
    // Touches that ended last frame were seen for one frame; the rest keep their order.
    int kept = 0;
    for (int i = 0; i < st.touchCount; ++i) {
        TouchSlot s = st.touches[i];
        if (s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled) continue;
        if (s.pendingEnd) {
            s.touch.phase = s.pendingCancel ? TouchPhase::Canceled : TouchPhase::Ended;
            s.pendingEnd = false;
            s.pendingCancel = false;
        } else {
            s.touch.phase = TouchPhase::Stationary;
        }
        s.touch.deltaPosition = {};
        // kept never passes i, so this overwrites no slot that is still to be read.
        st.touches[kept++] = s;
    }
    st.touchCount = kept;
}

void Input::SetMousePosition(Vec2 position) {
    InputState& st = State();
    st.mousePos = position;
    st.fromTouch = false;
}

void Input::SetMouseButton(int button, bool down) {
    if (!ValidButton(button)) return;
    InputState& st = State();
    st.fromTouch = false;
    if (down)
        PressButton(st.buttons[button]);
    else
        ReleaseButton(st.buttons[button]);
}

void Input::AddScroll(Vec2 delta) {
    State().scroll += delta;
}

void Input::TouchDown(int fingerId, Vec2 position) {
    InputState& st = State();
    // A second down for a finger that is already down counts as a move.
    if (int i = FindLive(fingerId); i >= 0) {
        TouchMove(fingerId, position);
        return;
    }
    // Slots that ended this frame still count here until BeginFrame drops them. An ignored finger
    // has no slot, so its later moves and release do nothing.
    if (st.touchCount == MAX_TOUCHES) {
        log::Warn("Input: more than {} fingers down; finger {} is ignored", MAX_TOUCHES, fingerId);
        return;
    }
    TouchSlot& s = st.touches[st.touchCount++];
    // The slot may hold an older touch, whose flags and delta must not leak into this one.
    s = TouchSlot{};
    s.touch.fingerId = fingerId;
    s.touch.position = position;
    s.touch.phase = TouchPhase::Began;
    if (!st.hasPrimaryFinger) {
        st.hasPrimaryFinger = true;
        st.primaryFinger = fingerId;
        st.fromTouch = true;
        st.mousePos = position;
        PressButton(st.buttons[0]);
    }
}

void Input::TouchMove(int fingerId, Vec2 position) {
    InputState& st = State();
    int i = FindLive(fingerId);
    if (i < 0) return;
    TouchSlot& s = st.touches[i];
    MoveTouch(s, position);
    // Began stays for its whole frame, so a finger that lands and moves at once is still seen
    // landing.
    if (s.touch.phase != TouchPhase::Began) s.touch.phase = TouchPhase::Moved;
    if (st.hasPrimaryFinger && st.primaryFinger == fingerId) st.mousePos = position;
}

void Input::TouchUp(int fingerId, Vec2 position) {
    EndTouch(fingerId, position, false);
}

void Input::TouchCancel(int fingerId) {
    EndTouch(fingerId, {}, true);
}

// Held buttons and touches vanish without an up edge or an Ended phase.
void Input::Reset() {
    State() = InputState{};
}

} // namespace qs
