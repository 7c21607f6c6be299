/*
 * Sets up a match against the computer in two stages. The start call checks its input, draws the
 * opponent, builds the match model and places the teams behind a loading pop-up. A routine then
 * waits, swaps the pop-up for the top panel, connects the computer's messages to it and starts the
 * clock before reporting success.
 */
#include "modes/remote/RemoteAIInitCommand.h"

#include "app/AppConfig.h"
#include "app/AppModel.h"
#include "app/GameConfig.h"
#include "look/LoadingPopupController.h"
#include "match/GameRandom.h"
#include "match/MatchLog.h"
#include "match/scene/AIPlayerController.h"
#include "match/scene/MatchTimerCommand.h"
#include "match/scene/RemoteTopPanelPopupController.h"
#include "modes/remote/RemoteMatchLinks.h"
#include "ui/UIManager.h"

namespace Zolt::UI::Game::Strategy::Commands::Remote {

using Quarnix::Core::Args;

void RemoteAIInitCommand::OnStart(const Args& args) {
    GameState::OnStart(args);
    GameSceneController* c = Controller();
    const auto* init = args.size() == 1 ? std::any_cast<GameSceneController::InitArgs>(&args[0]) : nullptr;
    auto app = AppModel::Instance();
    const auto& formations = AppConfig::Game()->TeamFormations;
    // An empty formation list has to fail here, because the draw below would get the range 0 to -1
    // and index into nothing.
    if (!c || !init || !app || formations.Keys().empty()) {
        Quarnix::Core::MonoLog::LogError("RemoteAIInitCommand needs the match's InitArgs and the formations");
        FinishCommand(false);
        return;
    }
    std::vector<std::string> names = formations.Keys();
    // The bounds are the first and last index: with three formations, 0 and 2.
    std::string formation =
        names[static_cast<size_t>(GameRandom::RangeInt(0, static_cast<int>(names.size()) - 1))];
    GameModel::GameTeam opponent(
        AppConfig::Game()->GetRandomTeamWithout(init->LocalTeam.Team, GameRandom::Generator()),
        Configuration::Models::FormationModel(formation));
    // The model comes before the players' Init, which takes both teams from it.
    c->Model = std::make_shared<GameModel>(init->LocalTeam, opponent, init->Duration, app->Player, app->Game);
    _loadingPopup = Quarnix::UI::UIManager::OpenPopUp<UI::PopUps::LoadingPopupController>();
    if (GameView* view = View())
        if (auto* players = view->Players.Get()) players->Init(c->Model->LocalTeam, c->Model->OponentTeam);
    StartRoutine(StartLater());
}

Engine::Routine RemoteAIInitCommand::StartLater() {
    co_await Engine::WaitForSeconds{StartDelay};
    GameSceneController* c = Controller();
    // The command may have ended or lost its controller during the wait, so both are checked again
    // before the match begins.
    if (!IsRunning() || !c) co_return;
    if (auto* popup = _loadingPopup.Get()) popup->ClosePopUp();
    if (auto* panel = OpenRemoteTopPanel(*c)) {
        // The callback keeps a Ref, so a message that arrives after the panel has gone is dropped.
        Engine::Ref<PopUps::RemoteTopPanelPopupController> shown = panel;
        if (auto* ai = c->AIPlayerController.Get())
            ai->Init([shown](Enums::MessageType type) {
                if (auto* p = shown.Get()) p->AcceptMessage(type);
            });
    }
    MonoCommand::ExecuteOn<Game::Commands::MatchTimerCommand>(&c->GetGameObject());
    FinishCommand(true);
}

} // namespace Zolt::UI::Game::Strategy::Commands::Remote
