/*
 * Recomputes the field camera's size and position each frame from the window's shape and the share
 * of it under the top panel. PanelShare feeds CameraSize, and both results feed CameraLift, so
 * they must be worked out in that order.
 */
#include "match/scene/FieldFraming.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "match/PitchLayout.h"
#include "match/scene/GameSceneController.h"

#include <algorithm>

namespace Zolt::UI::Game {

namespace FieldFrame {

float CameraSize(float aspect, float panelShare) {
    float perfect = PitchLayout::PerfectCameraOrthographicSize(std::min(aspect, WidestFittedAspect));
    float toFitLength = (PitchLayout::ArtHalfLength + Margin) / std::max(aspect, 1e-3f);
    // Just 1 - panelShare of the view's height is free for the pitch, so the size grows by that
    // factor; the floor of 0.1 keeps the divisor away from zero.
    float toFitWidth = (PitchLayout::ArtHalfWidth + Margin) / std::max(1 - panelShare, 0.1f);
    return std::max({perfect, toFitLength, toFitWidth});
}

float CameraLift(float cameraSize, float panelShare) {
    // Size 10 with share 0.2 lifts the camera by 2: the view runs from -8 to 12, the band covers
    // the top 4, and the free part from -8 to 8 is centred on the pitch.
    return cameraSize * panelShare;
}

float PanelShare() {
    float height = static_cast<float>(std::max(1, Engine::Screen::Height()));
    return TopPanelHeight * Engine::Screen::ScaleFactor() / height;
}

} // namespace FieldFrame

void FieldFraming::Awake() {
    if (auto* camera = GetGameObject().GetComponent<Engine::Camera>()) camera->SetEnabled(false);
}

void FieldFraming::LateUpdate() {
    auto* camera = GetGameObject().GetComponent<Engine::Camera>();
    if (!camera) return;
    float aspect = static_cast<float>(Engine::Screen::Width()) /
                   static_cast<float>(std::max(1, Engine::Screen::Height()));
    float share = FieldFrame::PanelShare();
    camera->OrthographicSize = FieldFrame::CameraSize(aspect, share);
    Engine::Vector3 at = PitchLayout::CameraPosition;
    at.y += FieldFrame::CameraLift(camera->OrthographicSize, share);
    GetTransform().SetPosition(at);
    GameSceneController* controller = Controller.Get();
    // Without a controller there is nothing to wait for, so the camera comes on at once.
    camera->SetEnabled(!controller || controller->TopPanel.Get() != nullptr);
}

} // namespace Zolt::UI::Game
