/*
 * Plays the user's online turn by dragging and releasing one of the user's discs. OnStart fetches
 * or builds the computer side, hands it the penalty disc when there is one and starts Flick, which
 * pauses, asks that side for a shooter and an aim, and turns the aim into a drag. The routine ends
 * after one release or once the state no longer runs.
 */
#include "scripted/RemoteAutoplayFlick.h"

#include "match/GameRandom.h"
#include "match/PlayerComponent.h"
#include "match/scene/AIPlayerComponent.h"
#include "match/scene/GameScene.h"

#include <cmath>

namespace Zolt::UI::Game::Scripted {

Components::AIPlayerComponent* RemoteAutoplayFlick::Player(GameSceneController& controller) {
    // Made at the first turn, when the user's team is known: the joining device's team is only
    // swapped in once the start is agreed.
    Engine::GameObject& owner = controller.GetGameObject();
    // Later turns find the same child by name instead of making another player. Without a view or
    // its players the result is null, and OnStart then starts no flick.
    if (Engine::GameObject* existing = owner.FindChild(PlayerName))
        return existing->GetComponent<Components::AIPlayerComponent>();
    GameView* view = controller.View.Get();
    PlayersController* players = view ? view->Players.Get() : nullptr;
    if (!players) return nullptr;
    Engine::GameObject* ball = players->Ball() ? &players->Ball()->GetGameObject() : nullptr;
    return MakeComputer(&owner, PlayerName, players->_localPlayers, ball, 1);
}

void RemoteAutoplayFlick::OnStart(const Quarnix::Core::Args& args) {
    GameState::OnStart(args);
    GameSceneController* c = Controller();
    Components::AIPlayerComponent* player = c ? Player(*c) : nullptr;
    if (!player) return;
    _player = player;
    PlayersController* players = View() ? View()->Players.Get() : nullptr;
    if (players && players->LocalPenaltyPlayer())
        player->SetPenaltyShoter(&players->LocalPenaltyPlayer()->GetGameObject());
    StartRoutine(Flick());
}

Engine::Routine RemoteAutoplayFlick::Flick() {
    co_await Engine::WaitForSeconds{GameRandom::Range(1, 4)};
    while (IsRunning()) {
        Components::AIPlayerComponent* player = _player.Get();
        Engine::GameObject* shooter = player ? player->ChooseShooter() : nullptr;
        auto* disc = shooter ? shooter->GetComponent<Components::PlayerComponent>() : nullptr;
        if (disc && disc->CanShoot()) {
            // Only the direction of the computed impulse is kept; the strength comes from the
            // random drag below.
            Engine::Vector3 aim = player->ShotImpulse(*shooter, 1).Normalized();
            // The factor turns degrees into radians, and the rotation stays in the pitch plane: an
            // error of 4 degrees turns (1, 0) into about (0.998, 0.070).
            float error = GameRandom::Range(-MaxAimError, MaxAimError) * 0.0174533f;
            float cs = std::cos(error), sn = std::sin(error);
            Engine::Vector3 direction{aim.x * cs - aim.y * sn, aim.x * sn + aim.y * cs, 0};
            float drag = GameRandom::Range(MinDrag, Components::PlayerComponent::MaxDragDistance);
            Engine::Vector3 at = disc->GetTransform().Position();
            // The drag point lies opposite the shot: for direction (1, 0) and a drag of 2.25 it is
            // 2.25 units to the disc's left.
            disc->DragTo(at - direction * drag);
            disc->Release();
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

} // namespace Zolt::UI::Game::Scripted
