#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Zolt::UI::Game {

class GameSceneController;

/// How the match fills a window of any shape: the top panel is a band along the window's top edge,
/// and the field camera keeps the whole pitch with both goals in the area below it.
namespace FieldFrame {

/// Height of the top panel's band in layout units (the 1280 × 720 reference layout).
inline constexpr float TopPanelHeight = 92;
/// World units kept free between the pitch's art and the edges of the area below the band.
inline constexpr float Margin = 0.25f;
/// The shapes the camera size formula was made for end at 2:1; wider windows keep its 2:1 size.
inline constexpr float WidestFittedAspect = 2;

/// Camera half height for a window of `aspect` (width / height) whose top `panelShare` of the
/// height is covered by the band: the perfect size for the shape, grown where the pitch would
/// otherwise not fit.
float CameraSize(float aspect, float panelShare);
/// How far the camera sits above the pitch's centre, so that the pitch is centred below the band.
float CameraLift(float cameraSize, float panelShare);
/// The band's share of the current window's height.
float PanelShare();

} // namespace FieldFrame

/// On the field camera: every frame, before drawing, sizes and places the camera for the current
/// window (so resizing and full screen keep the whole pitch), and keeps it off until the match's
/// init has dressed the pitch and opened the top panel, so the first frame drawn is the match.
class FieldFraming : public Engine::Component {
public:
    Engine::Ref<GameSceneController> Controller;

protected:
    void Awake() override;
    void LateUpdate() override;
};

} // namespace Zolt::UI::Game
