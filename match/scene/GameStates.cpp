/*
 * Drives a match as a chain of states that ask the current mode for commands and pick a successor
 * when one reports back. After set-up the chain keeps returning to the redirect state, which leads
 * to turn and play for the user, to wait and spectate for the other side, or to the result. States
 * hand the next player on as a single argument, and its mere presence changes what the spectate
 * state does. The score, the turn and goals awaiting a kick-off are kept on the shared scene
 * controller and its model, not in the states.
 */
#include "match/scene/GameStates.h"

#include "app/SoundManager.h"
#include "engine/GameObject.h"
#include "match/GameTime.h"
#include "match/MatchLog.h"
#include "match/scene/AIPlayerComponent.h"
#include "match/scene/GameNotificationPopupController.h"
#include "match/scene/TopPanelPopupController.h"
#include "ui/UIManager.h"

namespace Zolt::UI::Game::State {

using Quarnix::Core::Args;
using Quarnix::Core::Responder;
using Quarnix::Core::StateCommand;
using Services::SoundChannel;
using Services::SoundEffect;
using Services::SoundManager;
using Strategy::StateToken;

namespace {

void Sound(SoundEffect effect) {
    SoundManager::Instance()->Play(SoundChannel::Game, effect);
}

/// Adds result and fault callbacks to a mode command's token (a missing token starts nothing).
void Await(StateToken token, std::function<void()> onSuccess, std::function<void()> onFailure = {}) {
    // Without a token neither callback runs, so the chain moves on only if something else applies
    // a state.
    if (!token) return;
    token->AddResponder(Responder<StateCommand>(
        [onSuccess](StateCommand*) {
            if (onSuccess) onSuccess();
        },
        [onFailure](StateCommand*) {
            if (onFailure) onFailure();
        }));
}

// Wraps even an empty player, so the receiving state finds exactly one argument either way.
Args Naming(std::shared_ptr<Domain::PlayerInfo> player) {
    return {GameRedirectState::InitArgs{std::move(player)}};
}

} // namespace

void GameInitState::OnStart(const Args& args) {
    GameState::OnStart(args);
    DebugLog("Start init State");
    GameSceneController* c = Controller();
    if (GameView* view = View())
        if (auto* camera = view->FieldCamera.Get())
            camera->OrthographicSize = c->GetPerfectCameraOrthographicSize();
    Await(c->Strategy->Init(*c, args), [this, c] {
        Sound(SoundEffect::StartWistle);
        c->StateMachine.ApplyState<GameRedirectState>();
    });
}

void GameRedirectState::OnStart(const Args& args) {
    GameState::OnStart(args);
    if (GameView* view = View()) {
        if (auto* o = view->ShootArrow.Get()) o->SetActive(false);
        if (auto* o = view->ShootField.Get()) o->SetActive(false);
    }
    // The pointer form of any_cast gives nullptr for another type, so a start without a name, as
    // after set-up, passes the mode an empty player.
    std::shared_ptr<Domain::PlayerInfo> player;
    if (args.size() == 1)
        if (const auto* named = std::any_cast<InitArgs>(&args[0])) player = named->PlayerInfo;
    GameSceneController* c = Controller();
    Await(c->Strategy->Redirect(*c, {player}), [this] {
        // The command may finish after another state, such as the result, has taken over; without
        // this check the late answer would pull the match back into play.
        if (IsRunning()) Continue();
    });
}

void GameRedirectState::Continue() {
    GameSceneController* c = Controller();
    GameModel& model = *c->Model;
    // Past round 10 only odd rounds can end the shoot-out: round 11 at 5:4 goes to the result,
    // while round 12 at 5:4 plays on. A level score at round 11, 21 or 31 clears the panel's
    // penalty score and play continues.
    if (model.PenaltyRound > 10) {
        if (model.PenaltyRound % 2 == 1 && !model.Score.IsDraw()) {
            c->StateMachine.ApplyState<GameResultState>();
            return;
        }
        if (model.PenaltyRound % 10 == 1)
            if (auto* panel = c->TopPanel.Get()) panel->ClearPenaltyScore();
    }
    float now = Domain::GameTime::GetCurrentSceneTime();
    // A goal outranks the turn flag: the side that conceded becomes the current player from `now`,
    // so a local goal leads to waiting and a remote one to the user's turn.
    if (c->TakeGoalForLocal()) {
        model.SetCurrentPlayer(model.Opponent()->Info->Id, now);
        c->StateMachine.ApplyState<GameWaitState>();
    } else if (c->TakeGoalForRemote()) {
        model.SetCurrentPlayer(model.Player()->Info->Id, now);
        c->StateMachine.ApplyState<GameTurnState>();
    } else if (model.Player()->IsTurn) {
        c->StateMachine.ApplyState<GameTurnState>();
    } else {
        c->StateMachine.ApplyState<GameWaitState>();
    }
}

void GameTurnState::OnStart(const Args& args) {
    GameState::OnStart(args);
    DebugLog("Apply GameTurnState");
    GameSceneController* c = Controller();
    if (GameView* view = View())
        if (auto* p = view->Players.Get()) p->SetActivePlayerTurn(true);
    Sound(SoundEffect::ChangeTurn);
    Await(c->Strategy->Turn(*c, {}), [this, c] {
        if (IsRunning()) c->StateMachine.ApplyState<GamePlayState>();
    });
}

void GamePlayState::OnStart(const Args& args) {
    GameState::OnStart(args);
    DebugLog("GamePlayState");
    GameSceneController* c = Controller();
    Await(c->Strategy->Play(*c, {}), [this, c] {
        // The score is shown before the running check, so the panel is updated even if the match
        // has left this state meanwhile.
        if (auto* panel = c->TopPanel.Get()) panel->SetLocalTeamPenaltyGoal(c->Model->Score.FirstTeam);
        if (IsRunning()) c->StateMachine.ApplyState<GameRedirectState>(Naming(c->Model->Opponent()->Info));
    });
}

void GameWaitState::OnStart(const Args& args) {
    GameState::OnStart(args);
    DebugLog("Apply GameWaitState");
    GameSceneController* c = Controller();
    Sound(SoundEffect::ChangeTurn);
    // Success names the next player, which makes the spectate state pass straight on; failure
    // names nobody, and that is what starts watching the other side's move.
    Await(
        c->Strategy->Wait(*c, {}),
        [this, c] {
            DebugLog("Apply OnWaitFinished");
            if (IsRunning()) c->StateMachine.ApplyState<GameSpectateState>(Naming(c->Model->NextPlayerTurn));
        },
        [this, c] {
            DebugLog("Apply OnWaitFinishedFaild");
            if (IsRunning()) c->StateMachine.ApplyState<GameSpectateState>();
        });
}

void GameSpectateState::OnStart(const Args& args) {
    GameState::OnStart(args);
    GameSceneController* c = Controller();
    // One argument means the next player is already settled: it is forwarded as it came and no
    // spectate command is started.
    if (args.size() == 1) {
        c->StateMachine.ApplyState<GameRedirectState>(args);
        return;
    }
    DebugLog("GameSpectateState");
    Await(c->Strategy->Spectate(*c, {}), [this, c] {
        if (auto* panel = c->TopPanel.Get()) panel->SetRemoteTeamPenaltyGoal(c->Model->Score.SecondTeam);
        if (IsRunning()) c->StateMachine.ApplyState<GameRedirectState>(Naming(c->Model->NextPlayerTurn));
    });
}

void GameResultState::OnStart(const Args& args) {
    GameState::OnStart(args);
    GameSceneController* c = Controller();
    // The whistle ends a pause that let the match go on, and the question asked from it.
    c->EndPause();
    if (auto* panel = c->TopPanel.Get()) panel->StopTimer();
    // The match is over: a goal just before the whistle owes no kick-off. A level match goes on
    // as a shoot-out, whose first kick is the owner's.
    (void)c->TakeGoalForLocal();
    (void)c->TakeGoalForRemote();
    if (GameView* view = View())
        if (auto* p = view->Players.Get()) {
            p->StopMove();
            p->SetActivePlayerTurn(false);
            p->SetActiveOpponentTurn(false);
        }
    if (auto* ai = c->AIPlayerComponent.Get()) ai->StopAIShoot();
    if (GameView* view = View())
        if (auto* p = view->Players.Get()) p->StopPenaltyPlayers();
    Sound(SoundEffect::FinishWistle);
    using Notification = PopUps::GameNotificationPopupController;
    // A match made void ends here, however it stood: no shoot-out settles it.
    if (c->Model->Score.IsDraw() && !c->Model->Cancelled) {
        // These callbacks run when the pop-ups close, by which time the scene may be gone, so they
        // hold a Ref and test it instead of keeping the raw pointer.
        Engine::Ref<GameSceneController> controller = c;
        auto open = [](Notification::ResultType type, std::function<void()> then) {
            auto* popup = Quarnix::UI::UIManager::OpenPopUp<Notification>({Notification::OpenArgs{type, {}}});
            // With no pop-up there is no closing to wait for; the next step runs at once, so the
            // shoot-out still starts.
            if (!popup) {
                then();
                return;
            }
            popup->Closed().Add([then](Quarnix::UI::UIPopUpController&) { then(); });
        };
        // The draw notice, the penalty notice and the change of strategy follow one another, each
        // waiting for the previous pop-up to close.
        open(Notification::ResultType::Draw, [controller, open] {
            open(Notification::ResultType::Penalty, [controller] {
                if (GameSceneController* gc = controller.Get()) gc->SetPenaltyStrategy();
            });
        });
        // A draw decides nothing yet, so MatchDecided stays silent and the mode's result command
        // is not started.
        return;
    }
    // Reached with a winner, or with a cancelled match even at a level score. Listeners are told
    // before the mode's result command starts.
    if (!GameSceneController::MatchDecided.Empty()) GameSceneController::MatchDecided.Invoke(*c);
    c->Strategy->Result(*c, {});
}

} // namespace Zolt::UI::Game::State
