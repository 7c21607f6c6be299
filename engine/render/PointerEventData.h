#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"

namespace Engine {

class GameObject;

enum class PointerButton { Left, Right, Middle };

/// What every event handler receives.
struct BaseEventData {
    virtual ~BaseEventData() = default;
    /// A handler may mark the event as dealt with.
    bool Used = false;
};

/// The pointer's state for handlers. Positions are screen pixels (origin lower left).
struct PointerEventData : BaseEventData {
    Vector2 Position;
    Vector2 PressPosition;
    /// Movement since the previous pointer event.
    Vector2 Delta;
    Vector2 ScrollDelta;
    PointerButton Button = PointerButton::Left;
    /// The object that took the press (its down or click handler), the object hit at the press,
    /// the object receiving the drag, and the object under the pointer.
    Ref<GameObject> PointerPress;
    Ref<GameObject> RawPointerPress;
    Ref<GameObject> PointerDrag;
    Ref<GameObject> PointerEnter;
    /// Unscaled time of the last press; presses within 0.3 s count up ClickCount.
    float ClickTime = 0;
    int ClickCount = 0;
    bool Dragging = false;
    bool EligibleForClick = false;
    /// World point hit when the pointer is over a collider rather than a widget.
    Vector3 WorldPosition;
};

} // namespace Engine
