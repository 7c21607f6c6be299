/*
 * Turns the UI framework's requests into calls on engine components, so callers can deal mostly in
 * game objects. No state is kept here: components are looked up again on each call. Functions that
 * take their object by pointer accept null and then do nothing or report false. Searches below a
 * root include inactive objects, so canvases that are hidden at the time are set up too.
 */
#include "ui/EngineSeams.h"

#include "engine/GameObject.h"
#include "engine/render/Button.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/EventSystem.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/Input.h"

namespace Quarnix::UI::EngineSeams {

void OffsetCanvasSortingOrders(Engine::GameObject& root, int offset, int startingOrder) {
    for (Engine::Canvas* canvas : root.GetComponentsInChildren<Engine::Canvas>(true)) {
        // The offset adds to the current order, so a second call shifts the canvases again.
        canvas->SortingOrder += offset;
        // Uses the order just changed: with offset 100 and startingOrder 1000, a canvas at 5 moves
        // to 105 and gets distance 895. Higher orders thus end up at smaller distances.
        canvas->PlaneDistance = static_cast<float>(startingOrder - canvas->SortingOrder);
    }
}

void SetCanvasCameras(Engine::GameObject& root, Engine::Camera* camera) {
    for (Engine::Canvas* canvas : root.GetComponentsInChildren<Engine::Canvas>(true))
        canvas->WorldCamera = camera;
}

Engine::GameObject* FirstRaycasterObject(Engine::GameObject& root) {
    // Pointer hits are found per canvas: the first canvas below the object is its ray-caster.
    Engine::Canvas* canvas = root.GetComponentInChildren<Engine::Canvas>(true);
    return canvas ? &canvas->GetGameObject() : nullptr;
}

Engine::GameObject* CurrentEventSystem() {
    Engine::EventSystem* system = Engine::EventSystem::Current();
    return system ? &system->GetGameObject() : nullptr;
}

void SetEventSystemEnabled(Engine::GameObject* eventSystem, bool enabled) {
    if (!eventSystem) return;
    if (auto* system = eventSystem->GetComponent<Engine::EventSystem>()) system->SetEnabled(enabled);
}

bool IsEventSystemEnabled(Engine::GameObject* eventSystem) {
    if (!eventSystem) return false;
    auto* system = eventSystem->GetComponent<Engine::EventSystem>();
    // An object without an event system counts as disabled.
    return system && system->Enabled();
}

bool BackKeyDown() {
    return Engine::Input::BackPressed();
}

Engine::Camera* CameraIn(Engine::GameObject& root) {
    return root.GetComponentInChildren<Engine::Camera>(true);
}

void ListenClick(Engine::GameObject* button, int& handler, std::function<void()> onClick) {
    if (!button) return;
    // The handler is written only when a Button is found; otherwise the caller's value stays as it
    // was.
    if (auto* b = button->GetComponent<Engine::Button>())
        handler = b->OnClick.AddListener(std::move(onClick));
}

void RemoveClickListeners(Engine::GameObject* button) {
    if (!button) return;
    // Drops every listener of the click event, not just one added through ListenClick.
    if (auto* b = button->GetComponent<Engine::Button>()) b->OnClick.RemoveAllListeners();
}

void MoveToFirstChild(Engine::GameObject& object) {
    object.SetAsFirstSibling();
}

int AddGuiDrawer(std::function<void()> draw) {
    return Engine::ImGuiLayer::Register(std::move(draw));
}

void RemoveGuiDrawer(int id) {
    // Zero means no drawer, so a caller may pass an id it never set.
    if (id) Engine::ImGuiLayer::Unregister(id);
}

} // namespace Quarnix::UI::EngineSeams
