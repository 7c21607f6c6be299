#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/render/EventInterfaces.h"

namespace Engine {

class Graphic;

/// Tints of a selectable's graphic by state (multiplied over the graphic's own colour).
struct ColorBlock {
    Color Normal{1, 1, 1, 1};
    Color Highlighted{0.95f, 0.95f, 0.95f, 1};
    Color Pressed{0.72f, 0.72f, 0.72f, 1};
    Color Disabled{0.75f, 0.75f, 0.75f, 0.5f};
};

/// Base of the widgets the pointer works: interactable state and the pressed, highlighted and
/// disabled looks of its target graphic. Canvas groups above can make it non-interactable.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    ColorBlock Colors;
    /// The graphic tinted by state; the graphic on the same object when unset.
    Ref<Graphic> TargetGraphic;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// Interactable itself and in every canvas group above.
    bool IsInteractable() const;
    bool IsPressed() const { return _down && _inside; }
    bool IsHighlighted() const { return _inside; }
    Graphic* Target() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect(BaseEventData&) override {}
    void OnDeselect(BaseEventData&) override {}

protected:
    void OnEnable() override { ApplyLook(); }
    void LateUpdate() override { ApplyLook(); }
    void ApplyLook();

private:
    bool _interactable = true;
    bool _down = false;
    bool _inside = false;
};

} // namespace Engine
