/*
 * Finds what lies under a screen point, with widgets taking precedence over the world. Raycast
 * asks RaycastWidgets first and falls back to a pick along the main camera's ray only when no
 * widget answers. The widget layout is built anew from CanvasLayout on each query, so nothing is
 * kept here between calls.
 */
#include "engine/render/UIRaycaster.h"

#include "engine/GameObject.h"
#include "engine/Picking.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasLayout.h"
#include "engine/render/EventInterfaces.h"
#include "engine/render/Graphic.h"
#include "engine/render/Screen.h"

namespace Engine {

namespace {
// Walks from the object up to and including the canvas's own object; one enabled filter that
// refuses is enough to reject the point.
bool FiltersAccept(GameObject* object, const Canvas& canvas, Vector2 screen) {
    const GameObject* stop = &canvas.GetGameObject();
    for (GameObject* o = object; o; o = o->Parent()) {
        for (size_t i = 0; i < o->ComponentCount(); ++i) {
            Component* c = o->ComponentAt(i);
            if (c->IsDestroyed() || !c->Enabled()) continue;
            if (auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c))
                if (!filter->IsRaycastLocationValid(screen, canvas.EventCamera())) return false;
        }
        if (o == stop) break;
    }
    return true;
}
} // namespace

GameObject* UIRaycaster::RaycastWidgets(Vector2 screen) {
    // Areas and clips are tested in scaled units: at a scale factor of 2, pixel (200, 100) becomes
    // (100, 50). Filters still get the pixel position.
    Vector2 point = screen / Screen::ScaleFactor();
    std::vector<Canvas*> canvases = CanvasLayout::LayerCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<LayoutNode> nodes = CanvasLayout::Build(**it);
        for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) {
            if (!n->BlocksRaycasts || !n->Area.Contains(point)) continue;
            if (n->Clipped && !n->Clip.Contains(point)) continue;
            bool target = false;
            for (Graphic* g : n->Object->GetComponents<Graphic>())
                if (g->Enabled() && g->RaycastTarget) target = true;
            // A refused widget lets the point through to whatever lies beneath it.
            if (target && FiltersAccept(n->Object, **it, screen)) return n->Object;
        }
    }
    return nullptr;
}

PointerHit UIRaycaster::Raycast(Vector2 screen) {
    if (GameObject* widget = RaycastWidgets(screen)) return {widget, true, {}};
    if (Camera* camera = Camera::Main()) {
        Ray ray = camera->ScreenPointToRay(screen);
        if (auto hit = Picking::Pick(ray.Origin, ray.Direction))
            if (hit->Object && !hit->Object->IsDestroyed()) return {hit->Object, false, hit->Point};
    }
    return {};
}

} // namespace Engine
