/*
 * Turns pointer events into a pressed and a hover flag and tints one graphic to match. Each
 * handler sets its flag, then calls ApplyLook, which works out the tint afresh. LateUpdate calls
 * it too, so a change in a canvas group above shows without any pointer event.
 */
#include "engine/render/Selectable.h"

#include "engine/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"

namespace Engine {

void Selectable::SetInteractable(bool interactable) {
    _interactable = interactable;
    // Forgetting the press keeps the pressed look from returning if the widget is enabled again
    // while the button is still held.
    if (!interactable) _down = false;
    ApplyLook();
}

bool Selectable::IsInteractable() const {
    if (!_interactable) return false;
    for (const GameObject* o = &GetGameObject(); o; o = o->Parent())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled() && !g->Interactable) return false;
    return true;
}

Graphic* Selectable::Target() const {
    if (Graphic* g = TargetGraphic.Get()) return g;
    return GetGameObject().GetComponent<Graphic>();
}

void Selectable::ApplyLook() {
    Graphic* g = Target();
    if (!g) return;
    // Order matters: a disabled widget may still be hovered, and a pressed one is hovered by
    // definition.
    if (!IsInteractable())
        g->SetTint(Colors.Disabled);
    else if (IsPressed())
        g->SetTint(Colors.Pressed);
    else if (IsHighlighted())
        g->SetTint(Colors.Highlighted);
    else
        g->SetTint(Colors.Normal);
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.Button == PointerButton::Left && IsInteractable()) _down = true;
    ApplyLook();
}

void Selectable::OnPointerUp(PointerEventData&) {
    _down = false;
    ApplyLook();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _inside = true;
    ApplyLook();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _inside = false;
    ApplyLook();
}

} // namespace Engine
