/*
 * Forwards static calls to the InputSystem that is current at the moment of the call and stores
 * nothing itself. With no current system, queries answer false, zero or a zero vector, and the
 * remaining calls do nothing, so callers need no check of their own. Controller queries go one
 * step further, to the system's GameControllers.
 */
#include "engine/render/Input.h"

#include "engine/render/InputSystem.h"

namespace Engine {

bool Input::GetKeyDown(int keycode) {
    auto* s = InputSystem::Current();
    return s && s->KeyDown(keycode);
}
bool Input::GetKey(int keycode) {
    auto* s = InputSystem::Current();
    return s && s->KeyHeld(keycode);
}
bool Input::GetKeyUp(int keycode) {
    auto* s = InputSystem::Current();
    return s && s->KeyUp(keycode);
}
Vector3 Input::MousePosition() {
    auto* s = InputSystem::Current();
    Vector2 p = s ? s->PointerPosition() : Vector2{};
    // Screen positions are flat, so z is fixed at 0.
    return {p.x, p.y, 0};
}
bool Input::GetMouseButton(int button) {
    auto* s = InputSystem::Current();
    return s && s->ButtonHeld(button);
}
bool Input::GetMouseButtonDown(int button) {
    auto* s = InputSystem::Current();
    return s && s->ButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    auto* s = InputSystem::Current();
    return s && s->ButtonUp(button);
}
bool Input::BackPressed() {
    auto* s = InputSystem::Current();
    return s && s->BackPressed();
}
int Input::AddBackListener(std::function<void()> listener) {
    auto* s = InputSystem::Current();
    return s ? s->BackListeners().AddListener(std::move(listener)) : 0;
}
void Input::RemoveBackListener(int id) {
    // An id belongs to the system that was current when the listener was added; it means nothing
    // to a different one.
    if (auto* s = InputSystem::Current()) s->BackListeners().RemoveListener(id);
}
void Input::TakeBackPress() {
    if (auto* s = InputSystem::Current()) s->TakeBackPress();
}
bool Input::IsPointerOverWidget() {
    auto* s = InputSystem::Current();
    return s && s->IsPointerOverWidget();
}

int Input::TouchCount() {
    auto* s = InputSystem::Current();
    return s ? s->TouchCount() : 0;
}
Vector2 Input::SecondaryTouchDelta() {
    auto* s = InputSystem::Current();
    return s ? s->SecondaryTouchDelta() : Vector2{};
}
float Input::GetControllerAxis(int axis) {
    auto* s = InputSystem::Current();
    // The cast accepts any number; GameControllers::Axis answers 0 for one outside SDL's range.
    return s ? s->Controllers().Axis(static_cast<SDL_GameControllerAxis>(axis)) : 0;
}
bool Input::GetControllerButton(int button) {
    auto* s = InputSystem::Current();
    // A number that no controller has reported as pressed isn't in the held sets and reads false.
    return s && s->Controllers().ButtonHeld(static_cast<SDL_GameControllerButton>(button));
}
bool Input::GetControllerButtonDown(int button) {
    auto* s = InputSystem::Current();
    // Stays true for the rest of the frame even if the button is already up again, when
    // GetControllerButton says false.
    return s && s->Controllers().ButtonDown(static_cast<SDL_GameControllerButton>(button));
}

} // namespace Engine
