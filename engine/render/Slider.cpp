/*
 * Maps a horizontal pointer position to a value and the value to the anchors of a fill and a
 * handle. Presses and drags go through SetFromPointer to SetValue, which limits and stores the
 * value, moves the visuals and then notifies listeners.
 */
#include "engine/render/Slider.h"

#include "engine/GameObject.h"
#include "engine/render/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float Slider::Clamp(float value) const {
    float lo = std::min(MinValue, MaxValue), hi = std::max(MinValue, MaxValue);
    value = std::clamp(value, lo, hi);
    return WholeNumbers ? std::round(value) : value;
}

float Slider::NormalizedValue() const {
    // Equal bounds would divide by zero. A reversed range works: from 10 to 0, value 7 gives -3 /
    // -10 = 0.3.
    return MaxValue == MinValue ? 0 : std::clamp((_value - MinValue) / (MaxValue - MinValue), 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Clamp(value);
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    float old = _value;
    SetValueWithoutNotify(value);
    // Compared after limiting and rounding, so dragging past the end, or within one whole number,
    // raises nothing.
    if (_value != old) OnValueChanged.Invoke(_value);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    if (RectTransform* fill = FillRect.Get()) {
        fill->AnchorMin = {0, 0};
        fill->AnchorMax = {t, 1};
        fill->AnchoredPosition = {};
        fill->SizeDelta = {};
    }
    // Only the handle's anchors and position are set; its SizeDelta stays as configured.
    if (RectTransform* handle = HandleRect.Get()) {
        handle->AnchorMin = {t, 0};
        handle->AnchorMax = {t, 1};
        handle->AnchoredPosition = {};
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    auto* rt = GetGameObject().GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->ScreenRect();
    if (r.Width <= 0) return;
    // With the left edge at 100 and a width of 200, a pointer at 150 gives 0.25; positions beyond
    // the edges stick to the ends.
    float t = std::clamp((screen.x - r.X) / r.Width, 0.0f, 1.0f);
    SetValue(MinValue + (MaxValue - MinValue) * t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (data.Button == PointerButton::Left && IsInteractable()) SetFromPointer(data.Position);
}

void Slider::OnDrag(PointerEventData& data) {
    if (data.Button == PointerButton::Left && IsInteractable()) SetFromPointer(data.Position);
}

} // namespace Engine
