/*
 * Moves and lights a button's parts every frame to suit its state. Current() picks the state and
 * LateUpdate() uses its number as the index into Lift and Drop, so the enum's order must match
 * both arrays.
 */
#include "look/ButtonFeel.h"

namespace Zolt::UI::Look {

ButtonFeel::State ButtonFeel::Current() const {
    Engine::Button* button = Button.Get();
    if (!button) return State::Normal;
    // The order of the tests ranks the states: disabled beats pressed, and pressed beats hover.
    if (!button->IsInteractable()) return State::Disabled;
    if (button->IsPressed()) return State::Pressed;
    if (button->IsHighlighted()) return State::Hover;
    return State::Normal;
}

void ButtonFeel::LateUpdate() {
    auto state = static_cast<size_t>(Current());
    if (auto* face = Face.Get()) face->AnchoredPosition = {0, Lift[state]};
    if (auto* caption = Caption.Get()) caption->AnchoredPosition = {0, Lift[state]};
    if (auto* shadow = Shadow.Get()) shadow->AnchoredPosition = {0, -Drop[state]};
    if (auto* rim = Rim.Get()) rim->OutlineColor = Current() == State::Hover ? RimHover : RimNormal;
}

} // namespace Zolt::UI::Look
