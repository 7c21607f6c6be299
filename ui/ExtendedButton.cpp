/*
 * Passes pointer events to the standard button and to code listeners, and times presses to detect
 * long ones. An accepted press stores its start time and a copy of the event and clears the
 * long-press flag; Update raises LongPress from that copy once the threshold is reached. The flag
 * then stays set until the next accepted press, which is how the click ending a long press is
 * suppressed.
 */
#include "ui/ExtendedButton.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace Quarnix::UI {

Engine::Button* ExtendedButton::Button() {
    // Found or added on first use, so the other methods use the result without a null check.
    if (!_button) {
        _button = GetGameObject().GetComponent<Engine::Button>();
        if (!_button) _button = GetGameObject().AddComponent<Engine::Button>();
    }
    return _button.Get();
}

Engine::Image* ExtendedButton::Icon() {
    Engine::Graphic* target = Button()->Target();
    // Gives null when the button's target graphic is missing or is not an Image.
    return dynamic_cast<Engine::Image*>(target);
}

Engine::Text* ExtendedButton::Label() {
    if (!_label) _label = GetGameObject().GetComponentInChildren<Engine::Text>(true);
    return _label.Get();
}

float ExtendedButton::PressDuration() const {
    // Counts from the last accepted press and goes on growing after the release.
    return Engine::Time::GetTime() - _timePressStarted;
}

bool ExtendedButton::Interactable() {
    return Button()->IsInteractable();
}

void ExtendedButton::OnPointerClick(Engine::PointerEventData& data) {
    if (_longPressTriggered || !Interactable()) return;
    PointerClick.Invoke(data);
    PointerClick.Invoke();
}

void ExtendedButton::OnPointerDown(Engine::PointerEventData& data) {
    // The standard button gets the event even when it is not interactable; only the listeners and
    // the press timing are held back.
    Button()->OnPointerDown(data);
    if (!Interactable()) return;
    PointerDown.Invoke(data);
    PointerDown.Invoke();
    // Set after the listeners have run, so a PointerDown listener that reads PressDuration still
    // measures from the previous press.
    _timePressStarted = Engine::Time::GetTime();
    _longPressTriggered = false;
    _isPointerDown = true;
    _pressEventData = data;
}

void ExtendedButton::OnPointerUp(Engine::PointerEventData& data) {
    Button()->OnPointerUp(data);
    if (!Interactable()) return;
    PointerUp.Invoke(data);
    PointerUp.Invoke();
    _isPointerDown = false;
}

void ExtendedButton::OnPointerEnter(Engine::PointerEventData& data) {
    Button()->OnPointerEnter(data);
    if (!Interactable()) return;
    PointerEnter.Invoke(data);
    PointerEnter.Invoke();
}

void ExtendedButton::OnPointerExit(Engine::PointerEventData& data) {
    Button()->OnPointerExit(data);
    if (!Interactable()) return;
    PointerExit.Invoke(data);
    PointerExit.Invoke();
    // Leaving the button ends the timing, and coming back does not resume it; a new press is
    // needed.
    _isPointerDown = false;
}

void ExtendedButton::Update() {
    if (!_isPointerDown || _longPressTriggered) return;
    // A press at 10.0 s raises LongPress in the first update at or after 10.5 s. The flag is set
    // before the listeners run, so it fires once per press.
    if (Engine::Time::GetTime() - _timePressStarted >= kDurationThreshold) {
        _longPressTriggered = true;
        LongPress.Invoke(_pressEventData);
    }
}

void ExtendedButtonPointerWiring::OnPointerDown(Engine::PointerEventData& data) {
    if (auto* b = Target()) b->OnPointerDown(data);
}
void ExtendedButtonPointerWiring::OnPointerUp(Engine::PointerEventData& data) {
    if (auto* b = Target()) b->OnPointerUp(data);
}
void ExtendedButtonPointerWiring::OnPointerEnter(Engine::PointerEventData& data) {
    if (auto* b = Target()) b->OnPointerEnter(data);
}
void ExtendedButtonPointerWiring::OnPointerExit(Engine::PointerEventData& data) {
    if (auto* b = Target()) b->OnPointerExit(data);
}

} // namespace Quarnix::UI
