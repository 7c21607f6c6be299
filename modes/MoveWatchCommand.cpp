/*
 * Follows a move until nothing is moving any more and reports the goals it brings. `WatchGates`
 * subscribes to both gates and starts the periodic check; a goal first silences its own gate and
 * then goes to an overridable rule, which by default calls the scene controller. Releasing the
 * command clears both gates.
 */
#include "modes/MoveWatchCommand.h"

namespace Zolt::UI::Game::Strategy::Commands {

void MoveWatchCommand::OnStart(const Quarnix::Core::Args& args) {
    GameState::OnStart(args);
    WatchGates();
}

void MoveWatchCommand::WatchGates() {
    if (GameView* view = View()) {
        // The listeners go on before the reports below, or a goal that went in early would again
        // find nobody to hear it.
        if (auto* gate = view->LocalGate.Get()) gate->AddGoalHappend([this] { GoalAtLocalGate(); });
        if (auto* gate = view->OponentGate.Get()) gate->AddGoalHappend([this] { GoalAtOponentGate(); });
        // The ball may have gone in between the flick and now.
        if (auto* gate = view->LocalGate.Get()) gate->ReportUnheardGoal();
        if (auto* gate = view->OponentGate.Get()) gate->ReportUnheardGoal();
    }
    ScheduleUpdate(CheckInterval, true);
}

void MoveWatchCommand::GoalAtLocalGate() {
    // One goal per gate and move.
    if (GameView* view = View())
        if (auto* gate = view->LocalGate.Get()) gate->RemoveAllEvents();
    // The gate is already silent here, so nothing the rule sets off can count this goal twice.
    GoalForLocal();
}

void MoveWatchCommand::GoalAtOponentGate() {
    if (GameView* view = View())
        if (auto* gate = view->OponentGate.Get()) gate->RemoveAllEvents();
    GoalForRemote();
}

void MoveWatchCommand::GoalForLocal() {
    if (GameSceneController* c = Controller()) c->GoalForLocal();
}

void MoveWatchCommand::GoalForRemote() {
    if (GameSceneController* c = Controller()) c->GoalForRemote();
}

void MoveWatchCommand::OnScheduledUpdate() {
    GameView* view = View();
    PlayersController* players = view ? view->Players.Get() : nullptr;
    // A missing view or missing players count as nothing moving, so the command ends instead of
    // waiting for good.
    if (!players || !players->IsGameMoved()) FinishCommand(true);
}

void MoveWatchCommand::RemoveGates() {
    if (GameView* view = View()) {
        if (auto* gate = view->LocalGate.Get()) gate->RemoveAllEvents();
        if (auto* gate = view->OponentGate.Get()) gate->RemoveAllEvents();
    }
}

void MoveWatchCommand::OnReleaseResources() {
    RemoveGates();
    GameState::OnReleaseResources();
}

} // namespace Zolt::UI::Game::Strategy::Commands
