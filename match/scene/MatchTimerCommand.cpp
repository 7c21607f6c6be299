/*
 * Runs the match clock as a per-frame routine measured against scene time and, once time is up,
 * moves the scene to its result state.
 */
#include "match/scene/MatchTimerCommand.h"

#include "match/GameTime.h"
#include "match/scene/GameStates.h"
#include "match/scene/TopPanelPopupController.h"

namespace Zolt::UI::Game::Commands {

void MatchTimerCommand::OnStart(const Quarnix::Core::Args& args) {
    GameState::OnStart(args);
    GameSceneController* c = Controller();
    _matchTimeInSec = c && c->Model ? static_cast<float>(c->Model->Duration.Minutes) * 60 : 0;
    _matchStartTime = Domain::GameTime::GetCurrentSceneTime();
    StartRoutine(Run());
}

Engine::Routine MatchTimerCommand::Run() {
    bool first = true;
    while (true) {
        // Tests the value from the previous frame, so the panel receives one negative time before
        // the match ends. Exactly 0 still counts as running, while NaN ends the clock.
        if (!first && !(_timeLeft >= 0)) {
            if (GameSceneController* c = Controller()) c->StateMachine.ApplyState<State::GameResultState>();
            FinishCommand(true);
            co_return;
        }
        first = false;
        // A 120 second match started at scene time 5 has 95 left at time 30.
        _timeLeft = _matchTimeInSec + _matchStartTime - Domain::GameTime::GetCurrentSceneTime();
        if (GameSceneController* c = Controller())
            if (auto* panel = c->TopPanel.Get()) panel->SetTime(_timeLeft);
        co_await Engine::NextFrame{};
    }
}

} // namespace Zolt::UI::Game::Commands
