#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/SystemColors.h"

namespace Engine {

struct Ray {
    Vector3 Origin;
    Vector3 Direction;
};

/// An orthographic camera over the pitch (the x–y plane). It looks along +z from negative z, so
/// +x is right and +y is up on screen. `OrthographicSize` is half the visible height in world
/// units; the view covers the whole window.
class Camera : public Component {
public:
    float OrthographicSize = 5;
    Color BackgroundColor = SystemColors::Current().Background;
    /// Cameras draw in increasing depth; the lowest clears the frame when `ClearsBackground`.
    float Depth = 0;
    bool ClearsBackground = true;
    /// Bit n set: draws sprites on objects of layer n.
    unsigned CullingMask = ~0u;

    /// The active camera tagged "MainCamera", else the active camera of lowest depth, or nullptr.
    static Camera* Main();

    /// Screen pixels per world unit.
    float PixelsPerUnit() const;
    /// World point to screen pixels; z is the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// Screen pixels (z: distance in front of the camera) to a world point.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// The ray from the camera's plane through a screen point, along +z.
    Ray ScreenPointToRay(Vector2 screen) const;
};

} // namespace Engine
