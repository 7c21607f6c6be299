/*
 * Scrolls by moving the content's AnchoredPosition relative to a view. Drag, wheel and
 * SetNormalizedPosition all end in MoveBy, which shifts the content, lets Clamp pull it back to
 * the view's edges and raises OnValueChanged.
 */
#include "engine/render/ScrollRect.h"

#include "engine/GameObject.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Screen.h"

namespace Engine {

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = Viewport.Get()) return v;
    return GetGameObject().GetComponent<RectTransform>();
}

void ScrollRect::MoveBy(Vector2 delta) {
    RectTransform* content = Content.Get();
    if (!content) return;
    Vector2 before = NormalizedPosition();
    if (Horizontal) content->AnchoredPosition.x += delta.x;
    if (Vertical) content->AnchoredPosition.y += delta.y;
    Clamp();
    Vector2 after = NormalizedPosition();
    // Compared after clamping, so pushing against an edge raises no event.
    if (!(before == after)) OnValueChanged.Invoke(after);
}

void ScrollRect::Clamp() {
    if (Movement == ScrollMovement::Unrestricted) return;
    RectTransform* content = Content.Get();
    RectTransform* view = ViewRect();
    if (!content || !view) return;
    Rect c = content->CanvasRect(), v = view->CanvasRect();
    float dx = 0, dy = 0;
    // Content that fits is held at the left, and in the height case below at the top. Wider
    // content only has gaps closed: with a view from 0 to 100 and content from -180 to 70, dx is
    // 30.
    if (c.Width <= v.Width || c.X > v.X)
        dx = v.X - c.X;
    else if (c.XMax() < v.XMax())
        dx = v.XMax() - c.XMax();
    if (c.Height <= v.Height || c.YMax() < v.YMax())
        dy = v.YMax() - c.YMax();
    else if (c.Y > v.Y)
        dy = v.Y - c.Y;
    content->AnchoredPosition.x += dx;
    content->AnchoredPosition.y += dy;
}

Vector2 ScrollRect::NormalizedPosition() const {
    RectTransform* content = Content.Get();
    RectTransform* view = ViewRect();
    if (!content || !view) return {0, 1};
    Rect c = content->CanvasRect(), v = view->CanvasRect();
    // 0 is the left end and 1 the right; for y, 1 is the top. Content that fits reports (0, 1),
    // matching where Clamp puts it.
    float x = c.Width > v.Width ? (v.X - c.X) / (c.Width - v.Width) : 0;
    float y = c.Height > v.Height ? (v.Y - c.Y) / (c.Height - v.Height) : 1;
    return {x, y};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    RectTransform* content = Content.Get();
    RectTransform* view = ViewRect();
    if (!content || !view) return;
    Rect c = content->CanvasRect(), v = view->CanvasRect();
    Vector2 now = NormalizedPosition();
    // Negated because the content moves against the view: going from 0 to 0.5 with content 300
    // wide in a view of 100 moves it by -100.
    Vector2 delta{-(p.x - now.x) * std::max(0.0f, c.Width - v.Width),
                  -(p.y - now.y) * std::max(0.0f, c.Height - v.Height)};
    MoveBy(delta);
}

void ScrollRect::OnDrag(PointerEventData& data) {
    // Pointer movement is in pixels: 30 at scale 1.5 moves the content 20 units.
    MoveBy(data.Delta / Screen::ScaleFactor());
}

void ScrollRect::OnScroll(PointerEventData& data) {
    // Wheel up shows what is above: the content moves down.
    MoveBy({-data.ScrollDelta.x * ScrollSensitivity, -data.ScrollDelta.y * ScrollSensitivity});
}

} // namespace Engine
