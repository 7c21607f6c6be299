#pragma once

#include "engine/Ref.h"

#include <functional>

namespace Engine {
class Camera;
class GameObject;
} // namespace Engine

namespace Quarnix::UI {

/// What the UI framework asks of the engine's canvases and input dispatcher, in one place.
namespace EngineSeams {

/// Adds `offset` to the sorting order of every canvas below `root` and sets each plane distance
/// to `startingOrder` minus the new order.
void OffsetCanvasSortingOrders(Engine::GameObject& root, int offset, int startingOrder);
/// Sets the camera of every canvas below `root`.
void SetCanvasCameras(Engine::GameObject& root, Engine::Camera* camera);
/// The first input ray-caster at or below `root`, or nullptr.
Engine::GameObject* FirstRaycasterObject(Engine::GameObject& root);
/// The current input event dispatcher's object, or nullptr.
Engine::GameObject* CurrentEventSystem();
void SetEventSystemEnabled(Engine::GameObject* eventSystem, bool enabled);
bool IsEventSystemEnabled(Engine::GameObject* eventSystem);
/// Whether the back key went down in this frame.
bool BackKeyDown();
/// Calls `onClick` when the button on `button` is clicked (nothing without a button).
void ListenClick(Engine::GameObject* button, int& handler, std::function<void()> onClick);
void RemoveClickListeners(Engine::GameObject* button);
/// Puts the object before its siblings (drawn first, behind them).
void MoveToFirstChild(Engine::GameObject& object);
/// Registers a drawing callback of the immediate-mode interface; returns its id (0: none).
int AddGuiDrawer(std::function<void()> draw);
void RemoveGuiDrawer(int id);
/// The camera on a pop-up camera template, or nullptr.
Engine::Camera* CameraIn(Engine::GameObject& root);

} // namespace EngineSeams
} // namespace Quarnix::UI
