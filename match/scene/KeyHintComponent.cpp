/*
 * Builds the key hint over the pitch and fades it in and out as the keys start and stop listening.
 * The builder wires the references, Start hides the pill, and each LateUpdate then picks the line,
 * moves the opacity one step and switches the pill on or off.
 */
#include "match/scene/KeyHintComponent.h"

#include "app/AppConfig.h"
#include "app/TextsConfig.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/InputSystem.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Screen.h"
#include "look/Look.h"
#include "look/Theme.h"
#include "match/KeyAimComponent.h"

#include <algorithm>

namespace Zolt::UI::Game {

using Engine::GameObject;

void KeyHintComponent::Start() {
    _alpha = 0;
    if (GameObject* hint = _hint.Get()) {
        if (auto* group = hint->GetComponent<Engine::CanvasGroup>()) group->Alpha = 0;
        hint->SetActive(false);
    }
    Refresh();
}

void KeyHintComponent::Refresh() {
    auto* input = Engine::InputSystem::Current();
    const bool pad = input && input->Controllers().Count() > 0;
    const auto& texts = AppConfig::Texts()->KeyHint;
    const std::string& line = pad ? texts.Pad : texts.Keys;
    // Checked every frame, so a controller plugged in or a change of language shows on the next
    // one, while an unchanged line costs no new layout of the text.
    if (line == _shown) return;
    _shown = line;
    if (Engine::Text* t = _text.Get()) t->SetText(line);
}

void KeyHintComponent::LateUpdate() {
    KeyAimComponent* keys = Keys.Get();
    _showing = keys && keys->Listening();
    Refresh();
    GameObject* hint = _hint.Get();
    if (!hint) return;
    // Real time: a pause freezes the game, not the hint going away.
    float step = Engine::Time::UnscaledDeltaTime() / FadeTime * ShownAlpha;
    // A frame of 0.05 s moves the opacity by 0.05 / 0.25 * 0.85 = 0.17, so a full fade takes five
    // of them. A turn that changes midway reverses from the current opacity without a jump.
    _alpha = std::clamp(_alpha + (_showing ? step : -step), 0.0f, ShownAlpha);
    if (auto* group = hint->GetComponent<Engine::CanvasGroup>()) group->Alpha = _alpha;
    // The clamp ends exactly at 0, so the pill stays active through its fade-out and goes off only
    // when invisible.
    hint->SetActive(_alpha > 0);
}

void BuildKeyHint(KeyAimComponent& keys) {
    // Over the pitch, under the pop-ups.
    GameObject* canvas = Look::Canvas("KeyHint", 1);
    GameObject* bottom = GameObject::Create("Bottom", canvas);
    auto* bottomRect = bottom->AddComponent<Engine::RectTransform>();
    bottomRect->SetAnchors({0.5f, 0}, {0.5f, 0});
    bottomRect->Pivot = {0.5f, 0};
    bottomRect->SizeDelta = {Engine::Screen::ReferenceWidth, 100};
    // On the grass between the bottom wall and the penalty areas' lines, clear of the centre circle.
    GameObject* pill = Look::Place(bottom, "Hint", {640, 360}, {600, 28});
    pill->AddComponent<Engine::CanvasGroup>()->BlocksRaycasts = false;
    Look::Shape(Look::Fill(pill, "Face"), Engine::Color{0.02f, 0.1f, 0.06f, 0.6f}, 14)->RaycastTarget = false;
    auto* text = Look::LocalisedLabel(pill, "Text", "", Look::SmallSize, false, Zolt::UI::Theme::TextLight,
                                      {640, 360}, {580, 28});
    text->RaycastTarget = false;
    // The component sits on the canvas, not on the pill: it has to keep updating while the pill is
    // inactive in order to bring it back.
    auto* hint = canvas->AddComponent<KeyHintComponent>();
    hint->Keys = &keys;
    hint->_hint = pill;
    hint->_text = text;
}

} // namespace Zolt::UI::Game
