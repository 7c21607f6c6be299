#pragma once

#include "engine/Math.h"

namespace Engine {

class GameObject;

/// What is under a screen point: the topmost widget, else the collider the main camera sees.
struct PointerHit {
    GameObject* Object = nullptr;
    bool IsWidget = false;
    Vector3 WorldPosition;
};

class UIRaycaster {
public:
    /// The topmost widget under `screen` (pixels, origin lower left): canvases from the highest
    /// sorting order down, within a canvas the last drawn first. Only graphics that are raycast
    /// targets, in groups that block raycasts, inside their masks and accepted by every raycast
    /// filter on them and their parents count.
    static GameObject* RaycastWidgets(Vector2 screen);
    /// The widget under the point, else Picking's hit along the main camera's ray.
    static PointerHit Raycast(Vector2 screen);
};

} // namespace Engine
