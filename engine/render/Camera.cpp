/*
 * Picks the main camera and converts between world units and screen pixels around the camera's
 * position, with one scale for both axes taken from the window's height.
 */
#include "engine/render/Camera.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/Screen.h"

namespace Engine {

Camera* Camera::Main() {
    Camera* best = nullptr;
    for (Camera* c : FindObjectsOfType<Camera>()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->GetGameObject().CompareTag("MainCamera")) return c;
        // The strict comparison keeps the first camera found when depths are equal.
        if (!best || c->Depth < best->Depth) best = c;
    }
    return best;
}

float Camera::PixelsPerUnit() const {
    // The height spans twice OrthographicSize: 720 pixels at size 5 give 72 pixels per unit. The
    // floor of 1e-4 keeps a zero or negative size from dividing by zero or mirroring the picture.
    return static_cast<float>(Screen::Height()) / (2 * std::max(1e-4f, OrthographicSize));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 eye = GetTransform().Position();
    float ppu = PixelsPerUnit();
    return {Screen::Width() / 2.0f + (world.x - eye.x) * ppu,
            Screen::Height() / 2.0f + (world.y - eye.y) * ppu, world.z - eye.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector3 eye = GetTransform().Position();
    float ppu = PixelsPerUnit();
    return {eye.x + (screen.x - Screen::Width() / 2.0f) / ppu,
            eye.y + (screen.y - Screen::Height() / 2.0f) / ppu, eye.z + screen.z};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    return {ScreenToWorldPoint({screen.x, screen.y, 0}), {0, 0, 1}};
}

} // namespace Engine
