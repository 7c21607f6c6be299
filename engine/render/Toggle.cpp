/*
 * Flips an on/off state on a left click or a submit and shows it through the check graphic. Both
 * handlers go through SetIsOn, which stores and shows the state before it tells listeners.
 */
#include "engine/render/Toggle.h"

#include "engine/render/Graphic.h"

namespace Engine {

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowCheck();
}

void Toggle::SetIsOn(bool on) {
    // A listener that sets the same state again therefore causes no further event.
    if (on == _isOn) return;
    SetIsOnWithoutNotify(on);
    OnValueChanged.Invoke(on);
}

void Toggle::ShowCheck() {
    if (Graphic* g = Checkmark.Get()) g->SetEnabled(_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowCheck();
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.Button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::OnSubmit(BaseEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!_isOn);
}

} // namespace Engine
