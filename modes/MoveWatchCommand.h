#pragma once

#include "match/scene/GameState.h"

namespace Zolt::UI::Game::Strategy::Commands {

/// Base of the commands that watch a move: the first goal in each gate goes to the scene's rule,
/// and the command ends at the first check that finds nothing moving. Started, it watches both
/// gates at once; a command that watches later starts with the plain game state and calls
/// `WatchGates` itself.
class MoveWatchCommand : public GameState {
public:
    static constexpr float CheckInterval = 0.5f;

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnScheduledUpdate() override;
    void OnReleaseResources() override;

    /// Listens to both gates (once each) and checks every `CheckInterval` whether anything moves.
    void WatchGates();
    /// A goal in the local gate, after which that gate is no longer heard: a goal for the local team.
    virtual void GoalForLocal();
    /// A goal in the opponent's gate, after which that gate is no longer heard.
    virtual void GoalForRemote();
    /// Stops listening to both gates and forgets a ball that went in while nobody listened.
    void RemoveGates();

private:
    void GoalAtLocalGate();
    void GoalAtOponentGate();
};

} // namespace Zolt::UI::Game::Strategy::Commands
