#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Rect.h"

namespace Engine {

class Camera;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

/// A screen-space surface for widgets. Canvases draw over the sprites, in increasing
/// `SortingOrder`; at equal orders the farther plane first, then in hierarchy order. A canvas
/// covers the whole window: its layout size is the window divided by the reference scale, so
/// the 1280 × 720 reference layout always fits and stretched anchors reach the window's edges.
/// A canvas below another one draws inside it unless it has `OverrideSorting`.
class Canvas : public Component {
public:
    int SortingOrder = 0;
    float PlaneDistance = 100;
    bool OverrideSorting = false;
    CanvasRenderMode RenderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> WorldCamera;

    /// True when this canvas draws as its own layer (a root canvas or one with OverrideSorting).
    bool IsLayerRoot() const;
    /// The camera handed to raycast filters: WorldCamera in camera mode, else nullptr.
    Camera* EventCamera() const;
    /// Layout units of the whole canvas (lower left at 0,0).
    static Rect RootRect();
};

/// Multiplies the alpha of everything below it and can make it non-interactive or transparent
/// to the pointer. Groups multiply down the tree.
class CanvasGroup : public Component {
public:
    float Alpha = 1;
    bool Interactable = true;
    bool BlocksRaycasts = true;
};

/// Clips what is drawn below it, and pointer hits, to its rectangle.
class RectMask : public Component {};

} // namespace Engine
