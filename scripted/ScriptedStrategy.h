#pragma once

#include "match/scene/IGameStrategy.h"

#include "match/scene/ComputerLevel.h"

#include <functional>
#include <memory>
#include <optional>

namespace Zolt::UI::Game {
class GameSceneController;
}

namespace Zolt::UI::Game::Scripted {

class MatchRecorder;

/// What a scripted run asks of a match: whether the computer also plays the user's side, and who
/// hears of the result.
struct ScriptedRun {
    bool Autoplay = false;
    /// The level the computer plays the user's side at; unset: as a person would (a little off).
    std::optional<ComputerLevel> AutoplayLevel;
    std::function<void(GameSceneController&, const MatchRecorder&)> Finished;
};

/// A mode's strategy with the scripted run laid over it: the match records itself, the user's turn
/// goes to the computer when the run says so, and the result is reported before the mode shows it.
/// Everything else is the mode's own command.
class ScriptedStrategy : public Strategy::IGameStrategy {
public:
    ScriptedStrategy(std::unique_ptr<IGameStrategy> inner, std::shared_ptr<const ScriptedRun> run);

    const IGameStrategy& Inner() const { return *_inner; }
    /// Whether the computer plays the user's side in this run.
    bool Autoplay() const { return _run && _run->Autoplay; }
    std::optional<ComputerLevel> AutoplayLevel() const { return _run ? _run->AutoplayLevel : std::nullopt; }

    Strategy::StateToken Init(GameSceneController& c, const Quarnix::Core::Args& a) override;
    Strategy::StateToken Redirect(GameSceneController& c, const Quarnix::Core::Args& a) override;
    Strategy::StateToken Turn(GameSceneController& c, const Quarnix::Core::Args& a) override;
    Strategy::StateToken Play(GameSceneController& c, const Quarnix::Core::Args& a) override;
    Strategy::StateToken Wait(GameSceneController& c, const Quarnix::Core::Args& a) override;
    Strategy::StateToken Spectate(GameSceneController& c, const Quarnix::Core::Args& a) override;
    Strategy::StateToken Result(GameSceneController& c, const Quarnix::Core::Args& a) override;
    Strategy::StateToken Pause(GameSceneController& c, const Quarnix::Core::Args& a) override;
    /// The wrapped mode's: the factory and the match scene see through the layer.
    Enums::GameType Mode() const override { return _inner->Mode(); }
    bool IsShootOut() const override { return _inner->IsShootOut(); }

    /// The recorder of `controller`'s match, made on first use.
    static MatchRecorder& Recorder(GameSceneController& controller);

private:
    std::unique_ptr<IGameStrategy> _inner;
    std::shared_ptr<const ScriptedRun> _run;
};

/// From now on every strategy the match scene gets (the shoot-out's too) is wrapped for `run`,
/// until the modes install their factory again.
void InstallScriptedStrategies(std::shared_ptr<const ScriptedRun> run);

} // namespace Zolt::UI::Game::Scripted
