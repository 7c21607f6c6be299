#include "engine/render/EventSystem.h"

#include "engine/World.h"
#include "engine/render/EventDispatch.h"
#include "engine/render/EventInterfaces.h"
#include "engine/render/InputSystem.h"

namespace Engine {

void EventSystem::OnEnable() {
    if (InputSystem* input = InputSystem::Current()) input->SetCurrentEventSystem(this);
}

EventSystem* EventSystem::Current() {
    InputSystem* input = InputSystem::Current();
    EventSystem* current = input ? input->CurrentEventSystem() : nullptr;
    if (current && current->IsActiveAndEnabled()) return current;
    for (EventSystem* e : FindObjectsOfType<EventSystem>())
        if (e->IsActiveAndEnabled()) return e;
    return current;
}

bool EventSystem::InputAllowed() {
    bool any = false;
    for (EventSystem* e : FindObjectsOfType<EventSystem>(true)) {
        any = true;
        if (e->IsActiveAndEnabled()) return true;
    }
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
