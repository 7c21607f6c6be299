#pragma once

#include "engine/render/Rect.h"

#include <vector>

namespace Engine {

class Canvas;
class GameObject;

/// One object of a canvas as laid out this frame.
struct LayoutNode {
    GameObject* Object = nullptr;
    Rect Area;       // layout units of the canvas
    float Alpha = 1; // canvas groups multiplied down
    bool Interactable = true;
    bool BlocksRaycasts = true;
    bool Clipped = false; // a mask above limits drawing and hits to Clip
    Rect Clip;
};

/// Lays out canvases for drawing and for pointer hits.
class CanvasLayout {
public:
    /// The canvases that draw as their own layers, in drawing order: sorting order, then the
    /// farther plane, then hierarchy order.
    static std::vector<Canvas*> LayerCanvases();
    /// The active objects of one canvas layer in drawing order (parents before children, earlier
    /// siblings first); nested layer canvases are left out.
    static std::vector<LayoutNode> Build(Canvas& canvas);
};

} // namespace Engine
