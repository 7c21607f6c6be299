/*
 * Sets up a shoot-out and hands over the turn before each kick. The init command goes on with the
 * match the scene already has, or builds an offline one, and makes the owner the current player.
 * The redirect command then counts the round and works out from the player it is given, and from
 * whether the match is online, which device moves its discs. Both work on the controller's model,
 * so the init command has to come first.
 */
#include "modes/PenaltyGameCommands.h"

#include "modes/GameModes.h"

#include "app/AppModel.h"
#include "match/GameTime.h"
#include "match/MatchLog.h"
#include "match/scene/AIPlayerComponent.h"
#include "match/scene/TopPanelPopupController.h"
#include "modes/SingleGameCommands.h"
#include "net/NetController.h"

#include <climits>

namespace Zolt::UI::Game::Strategy::Commands::Penalty {

using Quarnix::Core::Args;

namespace {

/// A shoot-out between two devices (after a drawn online match).
bool IsOnline(const GameSceneController& c) {
    return ModeOf(c.StartArgs.GameType).OnlineTurns;
}

} // namespace

void PenaltyGameInitCommand::OnStart(const Args& args) {
    GameState::OnStart(args);
    DebugLog("PenaltyGameInitCommand");
    GameSceneController* c = Controller();
    GameView* view = View();
    // A top panel already there means a match was played before: its model and score are kept.
    // Without one the model has to be made here, which needs the InitArgs.
    if (!c->TopPanel) {
        const auto* init =
            args.size() == 1 ? std::any_cast<GameSceneController::InitArgs>(&args[0]) : nullptr;
        if (!init) {
            Quarnix::Core::MonoLog::LogError("PenaltyGameInitCommand needs the match's InitArgs");
            FinishCommand(false);
            return;
        }
        Single::SetUpOfflineMatch(*c, *init);
    }
    PopUps::TopPanelPopupController* panel = c->TopPanel.Get();
    GameModel& model = *c->Model;
    if (IsOnline(*c)) {
        // Both devices show the shoot-out unmirrored.
        auto app = AppModel::Instance();
        if (view && view->Players && app && app->Player && model.Game &&
            model.Game->OwnerId != app->Player->Id)
            view->Players->SetInversePosition(false);
    }
    if (panel) {
        panel->InitData(model.Player(), model.Opponent(), model.Duration, model.PauseTimer);
        panel->StopTimer();
    }
    PlayersController* players = view ? view->Players.Get() : nullptr;
    // One goal serves both kickers; the redirect command swaps its side with `InverseGates`.
    if (view)
        if (auto* gate = view->OponentGate.Get()) gate->GetGameObject().SetActive(false);
    if (players) {
        players->InitPenalty();
        if (auto* ai = c->AIPlayerComponent.Get())
            ai->SetPenaltyShoter(
                players->RemotePenaltyPlayer() ? &players->RemotePenaltyPlayer()->GetGameObject() : nullptr);
    }
    if (panel) panel->StartPenaltyShot(model.Score);
    model.SetCurrentPlayer(model.Game->OwnerId, Domain::GameTime::GetCurrentSceneTime());
    FinishCommand(true);
}

void PenaltyGameRedirectCommand::OnStart(const Args& args) {
    GameState::OnStart(args);
    DebugLog("PenaltyGameRedirectCommand");
    GameSceneController* c = Controller();
    GameModel& model = *c->Model;
    // The highest int keeps the count far from that of a kick-off. Do not add to it afterwards, as
    // the single game's redirect does, since that would overflow an int.
    model.RaoundWithOutGoal = INT_MAX;
    model.PenaltyRound += 1;
    if (auto* panel = c->TopPanel.Get()) {
        panel->StartLocalTimer();
        panel->StartRemoteTimer();
    }
    GameView* view = View();
    PlayersController* players = view ? view->Players.Get() : nullptr;
    // Stays empty when no player is passed, or a null one; the kick is then taken as the owner's.
    std::shared_ptr<Domain::PlayerInfo> named;
    if (args.size() == 1)
        if (const auto* p = std::any_cast<std::shared_ptr<Domain::PlayerInfo>>(&args[0])) named = *p;
    bool online = IsOnline(*c);
    if (named) {
        bool local = named->Id == model.Player()->Info->Id;
        // Offline this device plays both sides, so it takes each kick itself:
        // `TurnForPenalty(true)` for the user, `TurnForPenalty(false)` for the computer. Online it
        // does so just for its own player.
        if (!online || local) {
            if (players) players->TurnForPenalty(local);
        } else {
            // The other device plays this kick; it is told whose kick it is.
            if (players) players->StopPenaltyPlayers();
            Net::NetController::Instance()->Turn(named->Id);
        }
        model.SetCurrentPlayer(named->Id, Domain::GameTime::GetCurrentSceneTime());
        if (view) view->InverseGates();
    } else if (!online || model.Game->IsOwner()) {
        // With nobody named, an offline match or the owner's device gives the kick to the local
        // side and leaves the gates alone; the other device only swaps its gates.
        if (players) players->TurnForPenalty(true);
    } else if (view) {
        view->InverseGates();
    }
    FinishCommand(true);
}

} // namespace Zolt::UI::Game::Strategy::Commands::Penalty
