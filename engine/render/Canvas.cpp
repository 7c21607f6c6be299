/*
 * Decides whether a canvas forms its own layer, which camera its events use and how large the
 * layout is.
 */
#include "engine/render/Canvas.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace Engine {

bool Canvas::IsLayerRoot() const {
    GameObject* parent = GetGameObject().Parent();
    // Starting at the parent keeps this canvas itself out of the search.
    return OverrideSorting || parent == nullptr || parent->GetComponentInParent<Canvas>() == nullptr;
}

Camera* Canvas::EventCamera() const {
    return RenderMode == CanvasRenderMode::ScreenSpaceCamera ? WorldCamera.Get() : nullptr;
}

Rect Canvas::RootRect() {
    float s = Screen::ScaleFactor();
    // At a scale of 2, a 2560 × 1440 window gives 1280 × 720 units.
    return {0, 0, Screen::Width() / s, Screen::Height() / s};
}

} // namespace Engine
