#pragma once

#include "engine/Routine.h"
#include "match/scene/GameState.h"

namespace Zolt::UI::Game::Commands {

/// The match clock: counts the time down on the top panel every frame and ends the match when it
/// is up. It runs on the scene controller's object, beside the game states.
class MatchTimerCommand : public GameState {
public:
    float TimeLeft() const { return _timeLeft; }

protected:
    void OnStart(const Quarnix::Core::Args& args) override;

private:
    Engine::Routine Run();
    float _matchTimeInSec = 0;
    float _matchStartTime = 0;
    float _timeLeft = 0;
};

} // namespace Zolt::UI::Game::Commands
