/*
 * Compares the match model with the previous frame and turns changes of turn into cue animations.
 * LateUpdate reduces the state to a turn number and calls Show or Hide when it changes or the time
 * runs out. The move event subscribed in Start also calls Hide and marks the turn as flicked,
 * which keeps the time-up cue from following. Show and Hide animate the same cue object, so each
 * stops the running tweens before it starts its own.
 */
#include "match/scene/TurnCueComponent.h"

#include "app/AppConfig.h"
#include "app/TextsConfig.h"
#include "core/Args.h"
#include "engine/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "look/Theme.h"
#include "match/PlayersController.h"
#include "match/scene/GameSceneController.h"
#include "match/scene/TopPanelPopupController.h"
#include "utils/TweenExtention.h"

namespace Zolt::UI::Game {

using Engine::GameObject;
using Quarnix::Utils::EaseType;
using Quarnix::Utils::TweenExtention;

void TurnCueComponent::Start() {
    // If a link of this chain is null at Start, nothing is subscribed and _moveHandler stays 0;
    // flicks then neither fade the cue nor hold back the time-up cue.
    if (GameSceneController* c = Controller.Get())
        if (GameView* view = c->View.Get())
            if (PlayersController* players = view->Players.Get())
                _moveHandler = players->OnMoveCompleted.Add([this](const Domain::MoveData&) {
                    _flicked = true;
                    Hide();
                });
    if (GameObject* cue = _cue.Get()) cue->SetActive(false);
}

void TurnCueComponent::OnDestroy() {
    // The handler captures this, so it is removed before the component goes. The chain is walked
    // again because the scene's objects may already have been destroyed.
    if (!_moveHandler) return;
    if (GameSceneController* c = Controller.Get())
        if (GameView* view = c->View.Get())
            if (PlayersController* players = view->Players.Get())
                players->OnMoveCompleted.Remove(_moveHandler);
}

void TurnCueComponent::LateUpdate() {
    GameSceneController* c = Controller.Get();
    // Returning here leaves _wasTurn as it was, so frames without a model do not count as the end
    // of a turn.
    if (!c || !c->Model || !c->Model->Player()) return;
    PopUps::TopPanelPopupController* panel = c->TopPanel.Get();
    // A turn whose bar runs: not once the match has ended and the clock stopped.
    auto running = [panel](const Models::PlayerModel* player, bool local) {
        Components::PlayerUIComponent* block =
            panel ? (local ? panel->_localPlayer.Get() : panel->_remotePlayer.Get()) : nullptr;
        return player && player->IsTurn && block && block->IsTimerRun();
    };
    bool twoPlayers = c->StartArgs.GameType == Enums::GameType::TwoPlayers;
    const Models::PlayerModel* local = c->Model->Player().get();
    // Outside the two-player mode the opponent is left null, so the opponent's turn counts as 0.
    // The user's next turn is then a change from 0 to 1 and is cued again.
    const Models::PlayerModel* other = twoPlayers ? c->Model->Opponent().get() : nullptr;
    int turn = running(local, true) ? 1 : running(other, false) ? 2 : 0;
    const Models::PlayerModel* player = turn == 2 ? other : local;
    // A new turn clears both marks of the old one. With two players a direct change from 1 to 2
    // lands here too and cues the other side, without passing through 0.
    if (turn && turn != _wasTurn) {
        _flicked = false;
        _timeUpShown = false;
        Show(Cue::YourTurn, turn == 2);
    } else if (turn && !_flicked && !_timeUpShown && player->TimeLeftPercents() <= 0) {
        // Set once per turn; otherwise the cue would restart in each frame in which the bar stays
        // at zero while the turn still runs.
        _timeUpShown = true;
        // A time-up cue is not cut short when the turn ends: the branch below hides only a
        // YourTurn cue.
        Show(Cue::TimesUp, turn == 2);
    } else if (!turn && _wasTurn && _last == Cue::YourTurn) {
        Hide(); // the turn ended some other way (the match did)
    }
    _wasTurn = turn;
}

void TurnCueComponent::Hide() {
    GameObject* object = _cue.Get();
    auto* group = object ? object->GetComponent<Engine::CanvasGroup>() : nullptr;
    if (!group || !object->ActiveInHierarchy()) return;
    // Without this the delayed fade-out queued by Show would still run and write to the same
    // alpha.
    TweenExtention::Stop(object);
    Engine::Ref<Engine::CanvasGroup> fade = group;
    // Starts from the current alpha, so a cue caught halfway through its fade does not jump. The
    // object stays active at alpha 0 afterwards.
    TweenExtention::ValueTo(object, group->Alpha, 0, EaseType::EaseInQuad, InTime, 0, [fade](float a) {
        if (Engine::CanvasGroup* g = fade.Get()) g->Alpha = a;
    });
}

void TurnCueComponent::Show(Cue cue, bool otherSide) {
    // Recorded before the early return, so Last() reports the requested cue even when there is no
    // object to show it on.
    _last = cue;
    _lastOther = otherSide;
    GameObject* object = _cue.Get();
    if (!object || cue == Cue::None) return;
    const auto& texts = AppConfig::Texts()->GameScene;
    bool yourTurn = cue == Cue::YourTurn;
    GameSceneController* c = Controller.Get();
    bool twoPlayers = c && c->StartArgs.GameType == Enums::GameType::TwoPlayers;
    auto* rect = object->GetComponent<Engine::RectTransform>();
    if (rect) {
        // The position is read only on the first call, because later ones may find it mirrored.
        // With a first x of -300 the user's cue stands at -300 and the other side's at 300,
        // however often they alternate.
        if (!_placed) _leftX = rect->AnchoredPosition.x;
        _placed = true;
        // The other side's cue stands on its half, as far from the middle as the user's.
        rect->AnchoredPosition.x = otherSide ? -_leftX : _leftX;
    }
    if (Engine::Text* t = _text.Get()) {
        std::string word = yourTurn ? texts.YourTurn : texts.TimesUp;
        if (yourTurn && twoPlayers)
            word = Quarnix::Core::CompositeFormat(texts.PlayerTurn, {otherSide ? 2 : 1});
        t->SetText(word);
        t->SetColor(yourTurn ? Zolt::UI::Theme::TextDark : Zolt::UI::Theme::TextLight);
    }
    if (Engine::Image* face = _face.Get())
        face->SetColor(yourTurn ? Zolt::UI::Theme::Accent : Zolt::UI::Theme::Loss);
    object->SetActive(true);
    TweenExtention::Stop(object);
    auto* group = object->GetComponent<Engine::CanvasGroup>();
    if (!group) group = object->AddComponent<Engine::CanvasGroup>();
    group->Alpha = 0;
    // The tweens run on after this method returns, so the callback looks the group up through the
    // Ref each time instead of keeping a raw pointer.
    Engine::Ref<Engine::CanvasGroup> fade = group;
    auto setAlpha = [fade](float a) {
        if (Engine::CanvasGroup* g = fade.Get()) g->Alpha = a;
    };
    TweenExtention::ValueTo(object, 0, 1, EaseType::EaseOutQuad, InTime, 0, setAlpha);
    // Queued together with the fade-in but delayed by 0.18 + 1.1 = 1.28 seconds; with the 0.35
    // seconds of the fade itself the cue is gone after 1.63 seconds.
    TweenExtention::ValueTo(object, 1, 0, EaseType::EaseInQuad, OutTime, InTime + HoldTime, setAlpha);
    if (rect) {
        Engine::Ref<Engine::RectTransform> drop = rect;
        float restY = rect->AnchoredPosition.y;
        TweenExtention::ValueTo(object, 18, 0, EaseType::EaseOutBack, InTime * 2, 0, [drop, restY](float dy) {
            if (Engine::RectTransform* r = drop.Get()) r->AnchoredPosition.y = restY + dy;
        });
    }
}

} // namespace Zolt::UI::Game
