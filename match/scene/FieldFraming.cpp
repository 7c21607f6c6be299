/*
 * Fits the match to the window's shape through two components that share one set of formulas.
 * FieldFraming works out the camera and the backdrop again in each LateUpdate, while BandFraming
 * lays out the band's content on its first pass and then when the window changes between tall and
 * wide. Both take the band's height from BandHeight, so the room the camera leaves and the band
 * that is drawn agree.
 */
#include "match/scene/FieldFraming.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "match/PitchLayout.h"
#include "match/scene/GameSceneController.h"

#include <algorithm>

namespace Zolt::UI::Game {

namespace FieldFrame {

// Takes the largest of three half heights, so the tightest limit wins. A half height s shows s *
// aspect to each side, hence the division by the aspect, and leaves s * (1 - panelShare) for the
// pitch's width. The floors keep a zero aspect or a band that covers the window from dividing by
// zero.
float CameraSize(float aspect, float panelShare) {
    float perfect = PitchLayout::PerfectCameraOrthographicSize(std::min(aspect, WidestFittedAspect));
    float toFitLength = (PitchLayout::ArtHalfLength + Margin) / std::max(aspect, 1e-3f);
    float toFitWidth = (PitchLayout::ArtHalfWidth + Margin) / std::max(1 - panelShare, 0.1f);
    return std::max({perfect, toFitLength, toFitWidth});
}

// With size 5 and share 0.2 the view is 10 high, the band hides 2, and the middle of the remaining
// 8 lies 1 below the view's middle, which is 5 * 0.2.
float CameraLift(float cameraSize, float panelShare) {
    return cameraSize * panelShare;
}

float BandScale(float aspect) {
    return aspect < TallAspect ? Engine::Screen::ReferenceWidth / TallRowWidth : 1;
}

// In a tall window this is 2 * 92 * 1280 / 620, about 380 layout units. An aspect of exactly 1
// still counts as wide and gives 92.
float BandHeight(float aspect) {
    return aspect < TallAspect ? 2 * TopPanelHeight * BandScale(aspect) : TopPanelHeight;
}

float Aspect() {
    return static_cast<float>(Engine::Screen::Width()) /
           static_cast<float>(std::max(1, Engine::Screen::Height()));
}

float PanelShare() {
    float height = static_cast<float>(std::max(1, Engine::Screen::Height()));
    return BandHeight(Aspect()) * Engine::Screen::ScaleFactor() / height;
}

} // namespace FieldFrame

// LateUpdate turns the camera on again once the top panel is there.
void FieldFraming::Awake() {
    if (auto* camera = GetGameObject().GetComponent<Engine::Camera>()) camera->SetEnabled(false);
}

void FieldFraming::LateUpdate() {
    auto* camera = GetGameObject().GetComponent<Engine::Camera>();
    if (!camera) return;
    float aspect = FieldFrame::Aspect();
    float share = FieldFrame::PanelShare();
    camera->OrthographicSize = FieldFrame::CameraSize(aspect, share);
    Engine::Vector3 at = PitchLayout::CameraPosition;
    at.y += FieldFrame::CameraLift(camera->OrthographicSize, share);
    GetTransform().SetPosition(at);
    GameSceneController* controller = Controller.Get();
    // The backdrop stays centred on the pitch at its own shape and grows where the view reaches
    // past it (a tall window), so no plain band shows above or below.
    if (GameView* view = controller ? controller->View.Get() : nullptr)
        if (Engine::SpriteRenderer* backdrop = view->FielBackground.Get()) {
            // Kept once, before the size is overwritten below; read again later, a size grown for
            // one window would become the least size for the next.
            if (_backdropSize.y <= 0) _backdropSize = backdrop->Size;
            float shape = _backdropSize.x / std::max(_backdropSize.y, 1e-3f);
            Engine::Vector3 centre = backdrop->GetTransform().Position();
            // The raised camera sees further past the backdrop's centre on one side, so that
            // offset is added to the half height, and likewise to the half width.
            float halfHeight = camera->OrthographicSize + std::abs(at.y - centre.y);
            float halfWidth = camera->OrthographicSize * aspect + std::abs(at.x - centre.x);
            float height = std::max({_backdropSize.y, 2 * halfHeight, 2 * halfWidth / shape});
            backdrop->Size = {height * shape, height};
        }
    camera->SetEnabled(!controller || controller->TopPanel.Get() != nullptr);
}

void BandFraming::LateUpdate() {
    bool tall = FieldFrame::Aspect() < FieldFrame::TallAspect;
    if (!_applied || tall != _tall) Apply(tall);
}

// Saves the unscaled layout, parents before children. Just the direct children are marked
// topLevel: deeper ones move with their parent and must not be shifted a second time.
void BandFraming::Remember(Engine::GameObject& object, bool topLevel) {
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        Engine::GameObject* child = object.Child(i);
        if (!child) continue;
        if (auto* rect = child->GetComponent<Engine::RectTransform>())
            _home.push_back({child, rect->AnchoredPosition, rect->SizeDelta, topLevel});
        if (auto* text = child->GetComponent<Engine::Text>()) _fonts.emplace_back(text, text->FontSize);
        Remember(*child, false);
    }
}

void BandFraming::Apply(bool tall) {
    auto* content = GetGameObject().GetComponent<Engine::RectTransform>();
    if (!content) return;
    // The saved places are taken before the first scaling, and each later layout starts from them,
    // so switching back and forth doesn't add up.
    if (!_applied) {
        _contentSize = content->SizeDelta;
        Remember(GetGameObject(), true);
    }
    _applied = true;
    _tall = tall;
    using namespace FieldFrame;
    // BandScale takes an aspect; 0 stands for any tall window.
    const float k = tall ? BandScale(0) : 1;
    const float half = TopPanelHeight / 2;
    // Tall: the left half and the clock move up into the first row and to its middle, the other
    // side down into the second row and to its middle; everything grows by k.
    bool rows = tall && TwoRows;
    for (const Home& home : _home) {
        Engine::GameObject* object = home.Object.Get();
        auto* rect = object ? object->GetComponent<Engine::RectTransform>() : nullptr;
        if (!rect) continue;
        Engine::Vector2 at = home.Position;
        if (rows && home.TopLevel) {
            // The user's block at x = -330 goes to (-330 + 225) * k, about -217, in the upper row;
            // the other side's at 330 goes to (330 - 368) * k, about -78, in the lower one.
            bool right = home.Position.x > RowSplit && !UnderTheRows;
            at = at + Engine::Vector2{right ? TallRightShift : TallLeftShift,
                                      right || UnderTheRows ? -half : half};
        }
        rect->AnchoredPosition = at * k;
        rect->SizeDelta = home.Size * k;
    }
    for (auto& [text, size] : _fonts)
        if (Engine::Text* t = text.Get()) t->FontSize = size * k;
    content->SizeDelta = (rows ? Engine::Vector2{TallRowWidth, 2 * TopPanelHeight} : _contentSize) * k;
    if (Engine::GameObject* band = Band.Get())
        if (auto* rect = band->GetComponent<Engine::RectTransform>())
            rect->SizeDelta.y = BandHeight(tall ? 0 : TallAspect);
}

} // namespace Zolt::UI::Game
