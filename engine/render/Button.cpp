/*
 * Both event paths test the button's state again at delivery and end in OnClick; only the pointer
 * path also requires the left button.
 */
#include "engine/render/Button.h"

namespace Engine {

void Button::OnPointerClick(PointerEventData& data) {
    if (data.Button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    OnClick.Invoke();
}

void Button::OnSubmit(BaseEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    OnClick.Invoke();
}

} // namespace Engine
