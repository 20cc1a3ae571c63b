#pragma once
// What the event system knows about one pointer (the mouse, or one finger) when it sends an event: where
// it is, where it went down, and which objects it pressed, drags and is over. The event system keeps one
// of these per pointer from frame to frame; handlers receive it by reference for the length of a call.

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"

#include <cstdint>

namespace qs {

class GameObject;

enum class PointerEventType : uint8_t {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag,
};

constexpr int POINTER_EVENT_TYPES = 8;

// A set of event types, one bit each.
using PointerEventMask = uint32_t;
constexpr PointerEventMask MaskOf(PointerEventType type) {
    return 1u << static_cast<unsigned>(type);
}
constexpr PointerEventMask DRAG_EVENTS =
    MaskOf(PointerEventType::BeginDrag) | MaskOf(PointerEventType::Drag) | MaskOf(PointerEventType::EndDrag);

template <>
struct EnumInfo<PointerEventType> {
    static constexpr std::string_view typeName = "PointerEventType";
    static constexpr std::pair<PointerEventType, std::string_view> entries[] = {
        {PointerEventType::PointerEnter, "PointerEnter"},
        {PointerEventType::PointerExit, "PointerExit"},
        {PointerEventType::PointerDown, "PointerDown"},
        {PointerEventType::PointerUp, "PointerUp"},
        {PointerEventType::PointerClick, "PointerClick"},
        {PointerEventType::BeginDrag, "BeginDrag"},
        {PointerEventType::Drag, "Drag"},
        {PointerEventType::EndDrag, "EndDrag"},
    };
};

struct PointerEventData {
    // The finger id of a touch; -1 for the mouse.
    int pointerId = -1;
    // Mouse button; 0 for touches.
    int button = 0;
    Vec2 position{};      // screen pixels
    Vec2 delta{};         // movement since the previous frame
    Vec2 pressPosition{}; // where the pointer went down
    // The pointer in the UI's world space: on the plane of the root canvas of the target under it (of
    // the topmost canvas when there is none), through that canvas's screen mapping.
    Vec3 worldPosition{};
    double clickTime = 0; // unscaled time of the last click
    // Clicks in a row, each within the event system's click interval of the one before.
    int clickCount = 0;
    bool dragging = false;
    // Still a click if it is released over the pressed object: no drag has taken the press away.
    bool eligibleForClick = false;

    Ref<GameObject> pointerEnter;          // the object the pointer is over (the raycast target)
    Ref<GameObject> pointerPress;          // the object that took the press
    Ref<GameObject> rawPointerPress;       // the raycast target under the press
    Ref<GameObject> pointerDrag;           // the object that takes the drag events
    Ref<GameObject> pointerCurrentRaycast; // the raycast target under the pointer now
};

} // namespace qs
