#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Rect.h"

namespace Engine {

class Canvas;

/// Places an interface object inside its parent's rectangle. Anchors are fractions of the parent
/// (0,0 lower left, 1,1 upper right); with equal anchors `SizeDelta` is the size, with spread
/// anchors it is added to the anchored span, so (0,0)-(1,1) with SizeDelta 0 fills the parent.
/// `AnchoredPosition` moves the pivot from its anchored place. The object's local scale scales
/// the rectangle and everything under it about the pivot. Units are layout units.
class RectTransform : public Component {
public:
    Vector2 AnchorMin{0.5f, 0.5f};
    Vector2 AnchorMax{0.5f, 0.5f};
    Vector2 Pivot{0.5f, 0.5f};
    Vector2 AnchoredPosition{};
    Vector2 SizeDelta{100, 100};

    /// Anchors at (0,0)-(1,1), no offsets: fills the parent.
    void Stretch();
    void SetAnchors(Vector2 min, Vector2 max) {
        AnchorMin = min;
        AnchorMax = max;
    }

    /// This rectangle given the parent's final rectangle and the product of the scales above.
    Rect Compute(const Rect& parent, Vector2 parentScale, Vector2* ownScale = nullptr) const;
    /// The rectangle in its canvas's layout units (canvas lower left at 0,0), following the parents.
    Rect CanvasRect() const;
    /// The rectangle in screen pixels (origin lower left).
    Rect ScreenRect() const;
};

} // namespace Engine
