/*
 * Shows the hint card once, on the user's first turn, and hides it on the button or on a completed
 * move. LateUpdate waits for the turn, asks the saved settings whether the card was already shown,
 * and then shows it and saves that. Start and OnDestroy pair the two listeners that lead to
 * Dismiss.
 */
#include "match/scene/FirstMatchHints.h"

#include "app/AppConfig.h"
#include "app/AppModel.h"
#include "app/GameSettings.h"
#include "app/LocalisedText.h"
#include "app/TextsConfig.h"
#include "engine/GameObject.h"
#include "engine/render/RectTransform.h"
#include "look/Look.h"
#include "match/PlayersController.h"
#include "match/scene/GameSceneController.h"

#include <cmath>

namespace Zolt::UI::Game {

// The move handler can be attached only if the controller, its view and its players are already
// linked; otherwise _moveHandler stays 0 and OnDestroy has nothing to remove there.
void FirstMatchHints::Start() {
    if (Engine::GameObject* card = _card.Get()) card->SetActive(false);
    if (Engine::Button* b = _gotIt.Get()) _gotItHandler = b->OnClick.AddListener([this] { Dismiss(); });
    if (GameSceneController* c = Controller.Get())
        if (GameView* view = c->View.Get())
            if (PlayersController* players = view->Players.Get())
                _moveHandler = players->OnMoveCompleted.Add([this](const Domain::MoveData&) { Dismiss(); });
}

void FirstMatchHints::OnDestroy() {
    if (Engine::Button* b = _gotIt.Get(); b && _gotItHandler) b->OnClick.RemoveListener(_gotItHandler);
    if (!_moveHandler) return;
    if (GameSceneController* c = Controller.Get())
        if (GameView* view = c->View.Get())
            if (PlayersController* players = view->Players.Get())
                players->OnMoveCompleted.Remove(_moveHandler);
}

bool FirstMatchHints::Showing() const {
    const Engine::GameObject* card = _card.Get();
    return card && card->ActiveSelf();
}

void FirstMatchHints::LateUpdate() {
    // _shown ends the polling for this match, whether the card came up or the settings ruled it
    // out.
    if (_shown || _withheld || !Offered) return;
    GameSceneController* c = Controller.Get();
    if (!c || !c->Model || !c->Model->Player() || !c->Model->Player()->IsTurn) return;
    std::shared_ptr<AppModel> model = AppModel::Instance();
    std::shared_ptr<Domain::GameSettings> settings = model ? model->Settings : nullptr;
    // Missing settings count as already shown, since there would be nowhere to record it.
    if (!settings || settings->FirstMatchHintsShown) {
        _shown = true;
        return;
    }
    Show();
    // Once is enough, even when this match is never finished.
    settings->FirstMatchHintsShown = true;
    settings->Save();
}

void FirstMatchHints::Show() {
    _shown = true;
    WriteTexts();
    if (Engine::GameObject* card = _card.Get()) {
        card->SetActive(true);
        Look::PopIn(*card);
    }
}

// Can be called again after a change of language, because the sides are set from absolute
// distances.
void FirstMatchHints::WriteTexts() {
    const auto& texts = AppConfig::Texts()->FirstMatchHints;
    if (Engine::Text* t = _title.Get()) t->SetText(texts.Title);
    if (Engine::Text* t = _drag.Get()) t->SetText(texts.Drag);
    if (Engine::Text* t = _keys.Get()) t->SetText(texts.Keys);
    if (Engine::Button* b = _gotIt.Get()) Look::SetCaption(b, texts.GotIt);
    // Read from the right in a right-to-left language: the lines on the right, the button on the left.
    using Language = Quarnix::Localisation::LocalisationLanguageType;
    bool rightToLeft =
        Quarnix::Localisation::LocalisedText::LocalisedText::CurrentLanguage() == Language::Hebrew;
    auto side = [rightToLeft](Engine::GameObject* o, bool button) {
        auto* rect = o ? o->GetComponent<Engine::RectTransform>() : nullptr;
        if (!rect) return;
        float x = std::abs(rect->AnchoredPosition.x);
        // A text line at -80 goes to 80 in Hebrew and the button at 442 goes to -442; in other
        // languages both keep their signs, however often this runs.
        rect->AnchoredPosition.x = (button != rightToLeft) ? x : -x;
    };
    for (Engine::Text* t : {_title.Get(), _drag.Get(), _keys.Get()})
        if (t) side(&t->GetGameObject(), false);
    if (Engine::Button* b = _gotIt.Get()) side(&b->GetGameObject(), true);
}

void FirstMatchHints::Dismiss() {
    if (Engine::GameObject* card = _card.Get()) card->SetActive(false);
}

} // namespace Zolt::UI::Game
