#include "scripted/AutoplayTurnCommand.h"

#include "app/GameConfig.h"
#include "match/scene/AIPlayerComponent.h"
#include "match/scene/GameScene.h"

namespace Zolt::UI::Game::Scripted {

using Configs::GameConfig;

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
    ScheduleUpdate(GameConfig::GetTovoTeamTurnTime(c->Model->LocalTeam.Team.Time), false);
    Components::AIPlayerComponent* player = AutoPlayer(*c);
    if (!player) return;
    _player = player;
    PlayersController* players = View() ? View()->Players.Get() : nullptr;
    if (players && players->LocalPenaltyPlayer())
        player->SetPenaltyShoter(&players->LocalPenaltyPlayer()->GetGameObject());
    _shotHandler = player->OnMoveFinished.Add([this](const Domain::MoveData&) {
        if (GameView* view = View())
            if (auto* p = view->Players.Get()) p->SetActivePlayerTurn(false);
        if (IsRunning()) FinishCommand(true);
    });
    player->StartShoot(GameConfig::GetTovoTeamPower(c->Model->LocalTeam.Team.Power));
}

void AutoplayTurnCommand::OnScheduledUpdate() {
    if (GameView* view = View())
        if (auto* players = view->Players.Get()) players->SetActivePlayerTurn(false);
    FinishCommand(true);
}

void AutoplayTurnCommand::OnReleaseResources() {
    if (auto* player = _player.Get()) {
        player->OnMoveFinished.Remove(_shotHandler);
        player->StopAIShoot();
    }
    GameState::OnReleaseResources();
}

} // namespace Zolt::UI::Game::Scripted
