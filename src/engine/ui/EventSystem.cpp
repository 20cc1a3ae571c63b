/*
 * Follows the mouse and each finger in a slot of its own and turns changes of position and button
 * into hover, press, drag and click events. A step first runs the layout, then feeds touches and
 * mouse through one shared path: raycast, release, press or drag, and hover last. The objects
 * found at the press are kept in the slot, so drags and the release reach them wherever the
 * pointer has moved since. A search for a handler climbs the parent chain, and the event then goes
 * to the enabled handlers of the one object found.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneCalls.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace qs {
namespace {

GameObject* ParentOf(GameObject* go) {
    Transform* p = go->transform().parent();
    return p ? &p->gameObject() : nullptr;
}

// Climbs from `a` and returns the first object that `b` lies under. Null when either is null or
// the two share no ancestor, in which case hover events run all the way up both chains.
GameObject* CommonAncestor(GameObject* a, GameObject* b) {
    if (a == nullptr || b == nullptr) return nullptr;
    for (GameObject* x = a; x != nullptr; x = ParentOf(x))
        if (b->transform().IsChildOf(x->transform())) return x;
    return nullptr;
}

// The component as a handler if it is enabled and takes at least one of `types`; a mask of several
// types needs only one match. The mask is asked afresh on each call, so a handler can start or
// stop taking a type at run time.
PointerHandler* HandlerFor(Component* c, PointerEventMask types) {
    if (!c->isActiveAndEnabled()) return nullptr;
    auto* h = dynamic_cast<PointerHandler*>(c);
    return h != nullptr && (h->HandledPointerEvents() & types) != 0 ? h : nullptr;
}

// Uses the mapping of the hit graphic; with no hit, that of the last active canvas, and with no
// canvas either, the plain overlay mapping.
Vec3 WorldUnder(const Graphic* hit, Vec2 screen) {
    if (hit != nullptr) return hit->rectTransform().screenMapping().ScreenToWorld(screen);
    const auto& canvases = Canvas::Active();
    const ScreenMapping m = canvases.empty() ? ScreenMapping::Overlay() : canvases.back()->screenMapping();
    return m.ScreenToWorld(screen);
}

} // namespace

EventSystem& EventSystem::Instance() {
    static EventSystem system;
    return system;
}

// The result tells whether a handler was there, not whether it succeeded. Whether each component
// takes the event is asked just before its turn, so one that an earlier handler disabled is passed
// over.
bool EventSystem::Execute(GameObject* target, PointerEventType type, const PointerEventData& data) {
    if (target == nullptr || target->IsDestroyed()) return false;
    bool any = false;
    const auto& components = target->Components();
    // By index: a handler may add components to its object.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        PointerHandler* h = HandlerFor(c, MaskOf(type));
        if (h == nullptr) continue;
        any = true;
        scene_calls::Call(*c, EnumName(type).data(), [&] { h->Deliver(type, data); });
    }
    return any;
}

// A destroyed object is skipped but its parents are still searched. The start object itself is
// tried first; a null start gives null.
GameObject* EventSystem::FindHandler(GameObject* start, PointerEventMask types) {
    for (GameObject* go = start; go != nullptr; go = ParentOf(go)) {
        if (go->IsDestroyed()) continue;
        for (const auto& c : go->Components())
            if (HandlerFor(c.get(), types) != nullptr) return go;
    }
    return nullptr;
}

void EventSystem::Reset() {
    for (Pointer& p : pointers)
        p = Pointer{};
}

// A lifted finger still answers here with its last state, because its slot stays in use until
// another finger takes it over.
const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    for (const Pointer& p : pointers)
        if (p.used && p.data.pointerId == pointerId) return &p.data;
    return nullptr;
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
    if (pointerId == MOUSE_POINTER_ID && Input::primaryFromTouch()) {
        if (Input::touchCount() == 0) return false;
        pointerId = Input::GetTouch(0).fingerId;
    }
    const PointerEventData* d = GetPointer(pointerId);
    return d != nullptr && d->pointerCurrentRaycast.Get() != nullptr;
}

void EventSystem::Step() {
    if (!enabled) return;
    // Hits must see this frame's screen size and the elements made since the last layout pass.
    UiLayout::Run();
    ProcessTouches();
    ProcessMouse();
}

// Looks for the finger's own slot first, so a second tap with the same id finds its click count.
// Without `create` an unknown finger gives null; with it, null means that every finger slot holds
// a live finger. Slot 0 is left out, as it belongs to the mouse.
EventSystem::Pointer* EventSystem::FingerSlot(int fingerId, bool create) {
    for (int i = 1; i < MAX_POINTERS; ++i)
        if (pointers[i].used && pointers[i].data.pointerId == fingerId) return &pointers[i];
    if (!create) return nullptr;
    Pointer* free = nullptr;
    for (int i = 1; i < MAX_POINTERS && free == nullptr; ++i)
        if (!pointers[i].used) free = &pointers[i];
    // Slots of lifted fingers are taken over only when no unused one is left, which keeps their
    // click counts as long as possible.
    for (int i = 1; i < MAX_POINTERS && free == nullptr; ++i)
        if (!pointers[i].live) free = &pointers[i];
    if (free == nullptr) return nullptr;
    *free = Pointer{};
    free->used = true;
    free->data.pointerId = fingerId;
    return free;
}

// Marks every finger slot unseen, handles this frame's touches, then cancels the live slots that
// no touch claimed.
void EventSystem::ProcessTouches() {
    for (int i = 1; i < MAX_POINTERS; ++i)
        pointers[i].seen = false;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        bool began = t.phase == TouchPhase::Began;
        Pointer* p = FingerSlot(t.fingerId, began);
        // A finger whose press this system never saw (it was reset meanwhile) is left alone.
        if (p == nullptr || (!began && !p->live)) continue;
        if (began) {
            p->live = true;
            // The slot may still hold the place where this finger last lifted; without this the
            // new press would report the jump from there as movement.
            p->placed = false;
        }
        p->seen = true;
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // Ended and Canceled both release the press and leave the hovered objects, but only Ended
        // can still give a click.
        Process(*p, t.position, began, ended, t.phase == TouchPhase::Canceled, ended);
        if (ended) p->live = false;
    }
    // A finger that vanished without ending (the input state was reset) is cancelled.
    for (int i = 1; i < MAX_POINTERS; ++i) {
        Pointer& p = pointers[i];
        if (!p.live || p.seen) continue;
        Process(p, p.data.position, false, true, true, true);
        p.live = false;
    }
}

void EventSystem::ProcessMouse() {
    Pointer& m = pointers[0];
    if (Input::primaryFromTouch()) {
        // The primary pointer follows a finger, which is followed as a touch already.
        if (m.live) Process(m, m.data.position, false, true, true, true);
        m.live = false;
        return;
    }
    if (!m.live) {
        m.used = m.live = true;
        m.data.pointerId = MOUSE_POINTER_ID;
    }
    const Vec2 position = Input::mousePosition();
    const bool press = Input::GetMouseButtonDown(0), release = Input::GetMouseButtonUp(0);
    // A still mouse that is not pressed only hovers, and a search that hits nothing walks the whole UI:
    // what lies under it is looked at a few times a second rather than every frame.
    if (m.placed && !m.down && !press && !release && position == m.data.position &&
        ++m.stillFrames < HOVER_RECHECK_FRAMES) {
        // The last movement must not linger for those who read the pointer's data during the
        // skipped frames.
        m.data.delta = {};
        return;
    }
    // The count is raised before it is compared with 6, so five still frames are skipped and the
    // sixth does the full search.
    m.stillFrames = 0;
    Process(m, position, press, release, false, false);
}

// One frame of one pointer. `cancel` makes a release that cannot click; `leaves` ends the hover
// afterwards, as a lifted finger is over nothing while a released mouse still is.
void EventSystem::Process(Pointer& p, Vec2 position, bool press, bool release, bool cancel, bool leaves) {
    PointerEventData& d = p.data;
    // A pointer without an earlier position has not moved, so its first delta is zero.
    d.delta = p.placed ? position - d.position : Vec2{};
    d.position = position;
    p.placed = true;
    Graphic* g = Raycaster::Raycast(position);
    GameObject* hit = g ? &g->gameObject() : nullptr;
    d.worldPosition = WorldUnder(g, position);
    d.pointerCurrentRaycast = hit;

    // A release first: the mouse may let go and press again within one frame.
    if (release && p.down) Release(p, hit, cancel);
    if (press) {
        // A new press while the old one is still held means its release was missed: the old one is
        // closed with PointerUp and EndDrag as due, but no click.
        if (p.down) Release(p, hit, true);
        // Hover is brought up to date before the press, so an object gets PointerEnter before
        // PointerDown.
        UpdateHover(p, hit);
        Press(p, hit);
    } else if (p.down) {
        DragStep(p);
    }
    // Comes last, so PointerUp, PointerClick and EndDrag are sent before the PointerExit of a
    // lifted finger. After a press on an unchanged target it does nothing.
    UpdateHover(p, leaves ? nullptr : hit);
}

// Looks up the takers of down, click, up and drag separately, since they may be different objects
// above the same hit. All state is stored before PointerDown goes out, so its handler sees the
// complete press.
void EventSystem::Press(Pointer& p, GameObject* hit) {
    PointerEventData& d = p.data;
    d.pressPosition = d.position;
    d.eligibleForClick = true;
    d.dragging = false;
    d.rawPointerPress = hit;
    GameObject* down = FindHandler(hit, MaskOf(PointerEventType::PointerDown));
    GameObject* click = FindHandler(hit, MaskOf(PointerEventType::PointerClick));
    // An object that takes only clicks still counts as pressed when nothing takes PointerDown.
    GameObject* taker = down != nullptr ? down : click;
    double now = Time::unscaledTime;
    // The interval runs from press to press. With 0.3 seconds, presses on one object at 1.0, 1.2
    // and 1.6 count 1, 2 and then 1 again, as the last gap is 0.4.
    if (taker != nullptr && taker == p.lastPress.Get() && now - d.clickTime <= multiClickInterval)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    p.lastPress = taker;
    d.pointerPress = taker;
    p.clickTarget = click;
    p.upTarget = FindHandler(hit, MaskOf(PointerEventType::PointerUp));
    d.pointerDrag = FindHandler(hit, DRAG_EVENTS);
    p.down = true;
    if (down != nullptr) Execute(down, PointerEventType::PointerDown, d);
}

void EventSystem::DragStep(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* drag = d.pointerDrag.Get();
    if (drag == nullptr) return;
    if (!d.dragging) {
        // Measured from the press, not from the last frame, so slow movement adds up. With a
        // threshold of 10, going from (100, 100) to (106, 108) is a distance of 10 and begins the
        // drag.
        if (Distance(d.position, d.pressPosition) < dragThreshold) return;
        d.dragging = true;
        // A press that became a drag is no click, and an object that took the press but does not drag
        // lets go of it.
        d.eligibleForClick = false;
        if (d.pointerPress.Get() != drag) {
            if (GameObject* up = p.upTarget.Get()) Execute(up, PointerEventType::PointerUp, d);
            // Cleared so that Release does not send a second PointerUp.
            p.upTarget.Reset();
            d.pointerPress.Reset();
        }
        Execute(drag, PointerEventType::BeginDrag, d);
    }
    // Also runs in the frame that began the drag, so BeginDrag is followed at once by Drag if the
    // pointer moved in that frame. A held but still pointer sends nothing.
    if (!(d.delta == Vec2{})) Execute(drag, PointerEventType::Drag, d);
}

// Sends PointerUp, then PointerClick, then EndDrag, and only afterwards clears the press, so the
// handlers can still read what was pressed and dragged.
void EventSystem::Release(Pointer& p, GameObject* hit, bool cancel) {
    PointerEventData& d = p.data;
    p.down = false;
    if (GameObject* up = p.upTarget.Get()) Execute(up, PointerEventType::PointerUp, d);
    if (!cancel && d.eligibleForClick) {
        // The click handler is searched again from what is under the pointer now. Pressing a
        // button's label and releasing over its icon still clicks, because both searches end at
        // the button.
        GameObject* click = FindHandler(hit, MaskOf(PointerEventType::PointerClick));
        if (click != nullptr && click == p.clickTarget.Get())
            Execute(click, PointerEventType::PointerClick, d);
    }
    if (d.dragging)
        if (GameObject* drag = d.pointerDrag.Get()) Execute(drag, PointerEventType::EndDrag, d);
    d.pointerPress.Reset();
    d.rawPointerPress.Reset();
    d.pointerDrag.Reset();
    d.dragging = false;
    d.eligibleForClick = false;
    p.clickTarget.Reset();
    p.upTarget.Reset();
}

// Sends exits from the old target upwards, then enters from the new one upwards, stopping at the
// common ancestor. Moving between two children of one panel sends an exit to the first and an
// enter to the second, while the panel hears nothing.
void EventSystem::UpdateHover(Pointer& p, GameObject* hit) {
    PointerEventData& d = p.data;
    GameObject* old = d.pointerEnter.Get();
    if (old == hit) return;
    GameObject* common = CommonAncestor(old, hit);
    for (GameObject* go = old; go != nullptr && go != common; go = ParentOf(go))
        Execute(go, PointerEventType::PointerExit, d);
    // Changed between the two loops: exit handlers still read the old target, enter handlers the
    // new one.
    d.pointerEnter = hit;
    for (GameObject* go = hit; go != nullptr && go != common; go = ParentOf(go))
        Execute(go, PointerEventType::PointerEnter, d);
}

} // namespace qs
