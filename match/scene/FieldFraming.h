#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/render/Text.h"

#include <utility>
#include <vector>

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

/// Below this shape (width / height) the window is tall: the band's content stands in two rows,
/// the user's side with the clock over the other side, drawn larger so its text stays readable.
inline constexpr float TallAspect = 1;
/// The layout width of one row of the two-row band; the row is drawn across the window's width.
inline constexpr float TallRowWidth = 620;
/// Content of the band's left half (and the clock) ends here, from the band's centre; the other
/// side's content begins beyond it.
inline constexpr float RowSplit = 80;
/// How far each half moves to stand in the middle of its row: the user's side with the clock spans
/// about −526 to 75 from the band's centre, the other side about 115 to 622 (its pause button).
inline constexpr float TallLeftShift = 225;
inline constexpr float TallRightShift = -368;

/// How much larger the band's content is drawn in a window of `aspect` (1 in a wide window).
float BandScale(float aspect);
/// The band's height in layout units in a window of `aspect`.
float BandHeight(float aspect);

/// Camera half height for a window of `aspect` (width / height) whose top `panelShare` of the
/// height is covered by the band: the perfect size for the shape, grown where the pitch would
/// otherwise not fit.
float CameraSize(float aspect, float panelShare);
/// How far the camera sits above the pitch's centre, so that the pitch is centred below the band.
float CameraLift(float cameraSize, float panelShare);
/// The band's share of the current window's height.
float PanelShare();
/// The current window's shape.
float Aspect();

} // namespace FieldFrame

/// On the band's content (the top panel's, the turn cue's): lays it out for the window's shape, in
/// one row across a wide window and in two larger rows in a tall one (every place, size and font
/// size of the content grown by `BandScale`).
class BandFraming : public Engine::Component {
public:
    /// The band whose height follows the layout (none: only the content is laid out).
    Engine::Ref<Engine::GameObject> Band;
    /// Whether the content's halves go into two rows in a tall window.
    bool TwoRows = true;
    /// Content that stands under the band (the turn cue): in a tall window it stays under both rows,
    /// moved as the user's half is.
    bool UnderTheRows = false;

protected:
    void LateUpdate() override;

private:
    struct Home {
        Engine::Ref<Engine::GameObject> Object;
        Engine::Vector2 Position, Size;
        bool TopLevel;
    };
    void Remember(Engine::GameObject& object, bool topLevel);
    void Apply(bool tall);
    bool _applied = false;
    bool _tall = false;
    Engine::Vector2 _contentSize;
    std::vector<Home> _home;
    std::vector<std::pair<Engine::Ref<Engine::Text>, float>> _fonts;
};

/// On the field camera: every frame, before drawing, sizes and places the camera for the current
/// window (so resizing and full screen keep the whole pitch) with the pitch's backdrop covering
/// the whole view, and keeps it off until the match's init has dressed the pitch and opened the
/// top panel, so the first frame drawn is the match.
class FieldFraming : public Engine::Component {
public:
    Engine::Ref<GameSceneController> Controller;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    /// The backdrop's size as the pitch was built with it (its least size and its shape).
    Engine::Vector2 _backdropSize;
};

} // namespace Zolt::UI::Game
