#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/UIEvent.h"
#include "engine/render/EventInterfaces.h"

namespace Engine {

class RectTransform;

/// Whether the content is kept over the viewport, or goes wherever it is moved (a pager that
/// snaps the content itself).
enum class ScrollMovement { Clamped, Unrestricted };

/// Scrolls its content inside a viewport by dragging or with the mouse wheel, keeping the
/// content over the viewport. Put a RectMask on the viewport to clip the content.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Ref<RectTransform> Content;
    /// The visible area; the scroll area's own rectangle when unset.
    Ref<RectTransform> Viewport;
    bool Horizontal = false;
    bool Vertical = true;
    /// Layout units per wheel step.
    float ScrollSensitivity = 40;
    ScrollMovement Movement = ScrollMovement::Clamped;
    UIEvent<Vector2> OnValueChanged;

    /// 0..1 per axis; y 1 is the top, x 0 the left.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);

    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData&) override {}
    void OnScroll(PointerEventData& data) override;

protected:
    void LateUpdate() override { Clamp(); }

private:
    RectTransform* ViewRect() const;
    void MoveBy(Vector2 layoutDelta);
    void Clamp();
};

} // namespace Engine
