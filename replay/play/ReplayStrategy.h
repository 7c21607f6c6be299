#pragma once

#include "match/scene/IGameStrategy.h"
#include "modes/ResultPopupCommand.h"

#include <functional>
#include <memory>

namespace Zolt::Replay {

/// A mode's strategy while a replay plays: every state is the mode's own, but the result only
/// shows the score (no totals, leaderboards or cup rounds are counted again) and the match has no
/// pause pop-up (the viewer pauses the replay itself).
class ReplayStrategy : public UI::Game::Strategy::IGameStrategy {
public:
    using StateToken = UI::Game::Strategy::StateToken;
    using Controller = UI::Game::GameSceneController;
    using Args = Quarnix::Core::Args;

    explicit ReplayStrategy(std::unique_ptr<IGameStrategy> inner) : _inner(std::move(inner)) {}
    const IGameStrategy& Inner() const { return *_inner; }

    StateToken Init(Controller& c, const Args& a) override { return _inner->Init(c, a); }
    StateToken Redirect(Controller& c, const Args& a) override { return _inner->Redirect(c, a); }
    StateToken Turn(Controller& c, const Args& a) override { return _inner->Turn(c, a); }
    StateToken Play(Controller& c, const Args& a) override { return _inner->Play(c, a); }
    StateToken Wait(Controller& c, const Args& a) override { return _inner->Wait(c, a); }
    StateToken Spectate(Controller& c, const Args& a) override { return _inner->Spectate(c, a); }
    StateToken Result(Controller& c, const Args& a) override;
    StateToken Pause(Controller&, const Args&) override { return nullptr; }
    Zolt::Enums::GameType Mode() const override { return _inner->Mode(); }
    bool IsShootOut() const override { return _inner->IsShootOut(); }

    /// From now on the match scene's strategies are wrapped so, until the modes install theirs again.
    static void Install();

    /// Where the result pop-up's button leads after a replay (the replay list; the menu when unset).
    static inline std::function<void()> Leave;

private:
    std::unique_ptr<IGameStrategy> _inner;
};

/// The result of a replay: the win or loss pop-up with the score; its button leaves the replay.
class ReplayResultCommand : public UI::Game::Strategy::Commands::ResultPopupCommand {
protected:
    void OnStart(const Quarnix::Core::Args& args) override;
};

} // namespace Zolt::Replay
