#pragma once

#include "match/scene/GameState.h"

/// The shoot-out's own commands: its set-up and the redirect before every kick.
namespace Zolt::UI::Game::Strategy::Commands::Penalty {

/// Keeps one disc a side, the ball on the penalty spot, the kick marks on the top panel; the
/// owner kicks first. From the menu it also makes the model and the top panel.
class PenaltyGameInitCommand : public GameState {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

/// Before every kick: no kick is a kick-off, the kick is counted, the kicker goes to the spot and
/// the goal changes sides with the kicker.
class PenaltyGameRedirectCommand : public GameState {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

} // namespace Zolt::UI::Game::Strategy::Commands::Penalty
