/*
 * Keeps one shared handle to the dispatcher enabled last, which Current() prefers while it is
 * active, while InputAllowed() ignores that handle and searches the loaded objects afresh.
 * Selection is passed on to the current InputSystem; without one, reads give nullptr and writes do
 * nothing.
 */
#include "engine/render/EventSystem.h"

#include "engine/World.h"
#include "engine/render/EventDispatch.h"
#include "engine/render/EventInterfaces.h"
#include "engine/render/InputSystem.h"

namespace Engine {

namespace {
// The most recently enabled dispatcher, like the engine's other "current" facades; the handle
// reads empty once that dispatcher is destroyed.
Ref<EventSystem>& LastEnabled() {
    static Ref<EventSystem> last;
    return last;
}
} // namespace

void EventSystem::OnEnable() {
    LastEnabled() = this;
}

EventSystem* EventSystem::Current() {
    EventSystem* current = LastEnabled().Get();
    if (current && current->IsActiveAndEnabled()) return current;
    for (EventSystem* e : FindObjectsOfType<EventSystem>())
        if (e->IsActiveAndEnabled()) return e;
    // Here `current` is null or inactive, so callers can get a disabled dispatcher back.
    return current;
}

bool EventSystem::InputAllowed() {
    bool any = false;
    for (EventSystem* e : FindObjectsOfType<EventSystem>(true)) {
        any = true;
        if (e->IsActiveAndEnabled()) return true;
    }
    // Reached without an enabled dispatcher: a single disabled one gives false, none gives true.
    return !any;
}

GameObject* EventSystem::Selected() {
    InputSystem* input = InputSystem::Current();
    return input ? input->Selected() : nullptr;
}

void EventSystem::SetSelected(GameObject* object) {
    if (InputSystem* input = InputSystem::Current()) input->Select(object);
}

} // namespace Engine
