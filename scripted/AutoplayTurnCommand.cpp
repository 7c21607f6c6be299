/*
 * Plays the user's turn without input. OnStart starts two things side by side: the turn timer and
 * a routine that waits and then calls Shoot. Whichever comes first switches off the active
 * player's turn and finishes the command. Shoot checks IsRunning, and releasing the command stops
 * the routine, so no flick follows a turn that is already over.
 */
#include "scripted/AutoplayTurnCommand.h"

#include "app/GameConfig.h"
#include "engine/physics/Rigidbody.h"
#include "match/GameRandom.h"
#include "match/scene/AIPlayerComponent.h"
#include "match/scene/GameScene.h"

#include <cmath>

namespace Zolt::UI::Game::Scripted {

using Configs::GameConfig;

// Looks for a child of the controller's object by name before making one, so later turns reuse the
// same computer side. Returns null while the view or its players are missing.
Components::AIPlayerComponent* AutoplayTurnCommand::AutoPlayer(GameSceneController& controller) {
    Engine::GameObject& owner = controller.GetGameObject();
    if (Engine::GameObject* existing = owner.FindChild(AutoPlayerName))
        return existing->GetComponent<Components::AIPlayerComponent>();
    GameView* view = controller.View.Get();
    PlayersController* players = view ? view->Players.Get() : nullptr;
    if (!players) return nullptr;
    Engine::GameObject* ball = players->Ball() ? &players->Ball()->GetGameObject() : nullptr;
    return MakeComputer(&owner, AutoPlayerName, players->_localPlayers, ball, 1);
}

void AutoplayTurnCommand::OnStart(const Quarnix::Core::Args& args) {
    GameState::OnStart(args);
    GameSceneController* c = Controller();
    // Scheduled before the player is looked up: if there is none, or Shoot finds no disc to flick,
    // the timer is what ends the turn.
    ScheduleUpdate(GameConfig::GetTovoTeamTurnTime(c->Model->LocalTeam.Team.Time), false);
    Components::AIPlayerComponent* player = AutoPlayer(*c);
    if (!player) return;
    _player = player;
    PlayersController* players = View() ? View()->Players.Get() : nullptr;
    if (players && players->LocalPenaltyPlayer())
        player->SetPenaltyShoter(&players->LocalPenaltyPlayer()->GetGameObject());
    _shot = StartRoutine(Shot(GameConfig::GetTovoTeamPower(c->Model->LocalTeam.Team.Power)));
}

Engine::Routine AutoplayTurnCommand::Shot(float power) {
    co_await Engine::WaitForSeconds{GameRandom::Range(1, 5)};
    Shoot(power);
}

void AutoplayTurnCommand::Shoot(float power) {
    Components::AIPlayerComponent* player = _player.Get();
    if (!IsRunning() || !player) return;
    // With a level set, the computer side makes the whole shot itself, without the strength and
    // aim errors drawn below.
    if (Level) {
        player->Level = *Level;
        player->Shoot(power);
        if (GameView* view = View())
            if (auto* p = view->Players.Get()) p->SetActivePlayerTurn(false);
        FinishCommand(true);
        return;
    }
    Engine::GameObject* shooter = player->ChooseShooter();
    if (!shooter) return;
    // A person standing in for the user: the computer's aim, struck a little off and not always
    // at full strength. The draws come from the match's generator, so a seed repeats the match.
    Engine::Vector3 f = player->ShotImpulse(*shooter, power * GameRandom::Range(MinStrength, 1));
    // Drawn in degrees and turned into radians. The strength is drawn before the angle; swapping
    // the two would change the match a seed gives.
    float error = GameRandom::Range(-MaxAimError, MaxAimError) * 0.0174533f;
    float c = std::cos(error), s = std::sin(error);
    // Turns the impulse in the x-y plane, keeping its length and z. At 4 degrees, (10, 0, z)
    // becomes about (9.98, 0.70, z).
    Engine::Vector3 force{f.x * c - f.y * s, f.x * s + f.y * c, f.z};
    if (auto* body = shooter->GetComponent<Engine::Rigidbody>()) {
        body->WakeUp();
        body->AddForce(force, Engine::ForceMode::Impulse);
    }
    if (GameView* view = View())
        if (auto* p = view->Players.Get()) p->SetActivePlayerTurn(false);
    player->OnMoveFinished.Invoke(Domain::MoveData(0, force));
    FinishCommand(true);
}

void AutoplayTurnCommand::OnScheduledUpdate() {
    if (GameView* view = View())
        if (auto* players = view->Players.Get()) players->SetActivePlayerTurn(false);
    FinishCommand(true);
}

// Stops a shot still waiting for its pause, before the base class releases the state.
void AutoplayTurnCommand::OnReleaseResources() {
    StopRoutine(_shot);
    GameState::OnReleaseResources();
}

} // namespace Zolt::UI::Game::Scripted
