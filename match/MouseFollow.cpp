/*
 * Moves the object to the pointer's world position in each update, holding z at `zOffset`.
 */
#include "match/MouseFollow.h"

#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"

void mouseFollow::Start() {
    Engine::Vector3 p = GetTransform().Position();
    GetTransform().SetPosition({p.x, p.y, zOffset});
}

void mouseFollow::Follow(Engine::Vector2 screenPoint) {
    Engine::Camera* camera = Engine::Camera::Main();
    // Without a main camera the object keeps its last place.
    if (!camera) return;
    // Only x and y of the result are used.
    Engine::Vector3 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 10});
    GetTransform().SetPosition({world.x, world.y, zOffset});
}

void mouseFollow::Update() {
    Engine::Vector3 mouse = Engine::Input::MousePosition();
    Follow({mouse.x, mouse.y});
}
