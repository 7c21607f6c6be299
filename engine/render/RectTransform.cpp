/*
 * Works out interface rectangles by walking up the parents to a root and placing each object on
 * the way back down. RectOf does the recursion, handing Compute the parent's finished rectangle
 * and the product of the scales above it. Nothing is kept between calls, so changed fields show in
 * the next query, at the cost of a fresh walk.
 */
#include "engine/render/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/Screen.h"

namespace Engine {

void RectTransform::Stretch() {
    AnchorMin = {0, 0};
    AnchorMax = {1, 1};
    AnchoredPosition = {};
    SizeDelta = {};
}

Rect RectTransform::Compute(const Rect& parent, Vector2 parentScale, Vector2* ownScale) const {
    Vector3 local = GetTransform().LocalScale();
    Vector2 scale{parentScale.x * local.x, parentScale.y * local.y};
    if (ownScale) *ownScale = scale;
    Vector2 anchorLo{parent.X + AnchorMin.x * parent.Width, parent.Y + AnchorMin.y * parent.Height};
    Vector2 anchorHi{parent.X + AnchorMax.x * parent.Width, parent.Y + AnchorMax.y * parent.Height};
    // Offsets are in this object's parent's units, so they shrink with the scales above.
    Vector2 size{anchorHi.x - anchorLo.x + SizeDelta.x * parentScale.x,
                 anchorHi.y - anchorLo.y + SizeDelta.y * parentScale.y};
    // Along x, with a parent at 0 of width 400, centred anchors and pivot, SizeDelta 100,
    // AnchoredPosition 20, parent scale 1 and local scale 2: the pivot lands on 220, the size
    // becomes 200 and the left edge 120.
    Vector2 pivot{anchorLo.x + (anchorHi.x - anchorLo.x) * Pivot.x + AnchoredPosition.x * parentScale.x,
                  anchorLo.y + (anchorHi.y - anchorLo.y) * Pivot.y + AnchoredPosition.y * parentScale.y};
    size = {size.x * local.x, size.y * local.y};
    return {pivot.x - size.x * Pivot.x, pivot.y - size.y * Pivot.y, size.x, size.y};
}

namespace {
// The final rectangle of `object` and the product of the scales down to it.
Rect RectOf(const GameObject* object, Vector2& scale) {
    const GameObject* parent = object->Parent();
    // A canvas nested under another is no root and is placed like any other child.
    bool isCanvasRoot = object->GetComponent<Canvas>() != nullptr &&
                        (parent == nullptr || parent->GetComponentInParent<Canvas>() == nullptr);
    if (isCanvasRoot || parent == nullptr) {
        scale = {1, 1};
        return Canvas::RootRect();
    }
    Vector2 parentScale;
    Rect parentRect = RectOf(parent, parentScale);
    if (auto* rt = object->GetComponent<RectTransform>()) return rt->Compute(parentRect, parentScale, &scale);
    // Without a RectTransform the object is transparent to layout: children get its parent's
    // rectangle, and its local scale is ignored.
    scale = parentScale;
    return parentRect;
}
} // namespace

Rect RectTransform::CanvasRect() const {
    Vector2 scale;
    return RectOf(&GetGameObject(), scale);
}

Rect RectTransform::ScreenRect() const {
    Rect r = CanvasRect();
    float s = Screen::ScaleFactor();
    return {r.X * s, r.Y * s, r.Width * s, r.Height * s};
}

} // namespace Engine
