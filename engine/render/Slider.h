#pragma once

#include "engine/UIEvent.h"
#include "engine/render/Selectable.h"

namespace Engine {

class RectTransform;

/// A value between MinValue and MaxValue set by pressing or dragging along the widget from left
/// to right. The fill stretches to the value; the handle sits at it.
class Slider : public Selectable, public IDragHandler {
public:
    float MinValue = 0;
    float MaxValue = 1;
    bool WholeNumbers = false;
    Ref<RectTransform> FillRect;
    Ref<RectTransform> HandleRect;
    UIEvent<float> OnValueChanged;

    float Value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// The value as a fraction of the range.
    float NormalizedValue() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

protected:
    void OnEnable() override;

private:
    float Clamp(float value) const;
    void SetFromPointer(Vector2 screen);
    void UpdateVisuals();
    float _value = 0;
};

} // namespace Engine
