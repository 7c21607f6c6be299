/*
 * Wraps a mode's strategy so that a scripted run can record the match, let the computer take the
 * user's turns and report the result. InstallScriptedStrategies puts wrapping makers into the
 * registry, and each wrapper forwards to the strategy it owns unless the shared ScriptedRun asks
 * for something else. The MatchRecorder sits on the controller's game object rather than in the
 * wrapper, so Init and Result reach the same one through Recorder.
 */
#include "scripted/ScriptedStrategy.h"

#include "match/scene/AIPlayerComponent.h"
#include "match/scene/GameSceneController.h"
#include "match/scene/StrategyRegistry.h"
#include "modes/GameModes.h"
#include "modes/GameStrategies.h"
#include "scripted/AutoplayTurnCommand.h"
#include "scripted/MatchRecorder.h"
#include "scripted/RemoteAutoplayFlick.h"

namespace Zolt::UI::Game::Scripted {

using Quarnix::Core::Args;
using Strategy::IGameStrategy;
using Strategy::StateToken;
using Strategy::StrategyRegistry;

ScriptedStrategy::ScriptedStrategy(std::unique_ptr<IGameStrategy> inner,
                                   std::shared_ptr<const ScriptedRun> run)
    : _inner(std::move(inner)), _run(std::move(run)) {}

// Looks for the component first, so Watch runs only when the recorder is newly added and later
// calls return that same recorder.
MatchRecorder& ScriptedStrategy::Recorder(GameSceneController& controller) {
    Engine::GameObject& owner = controller.GetGameObject();
    if (auto* recorder = owner.GetComponent<MatchRecorder>()) return *recorder;
    auto* recorder = owner.AddComponent<MatchRecorder>();
    recorder->Watch(controller);
    return *recorder;
}

// The recorder is in place before the mode's own Init runs. With autoplay, CountShots is called
// only if no child of the auto player's name existed beforehand, and the check has to come before
// AutoPlayer is asked for.
StateToken ScriptedStrategy::Init(GameSceneController& c, const Args& a) {
    MatchRecorder& recorder = Recorder(c);
    if (_run->Autoplay && !c.GetGameObject().FindChild(AutoplayTurnCommand::AutoPlayerName))
        if (auto* player = AutoplayTurnCommand::AutoPlayer(c)) recorder.CountShots(*player);
    return _inner->Init(c, a);
}

StateToken ScriptedStrategy::Redirect(GameSceneController& c, const Args& a) {
    return _inner->Redirect(c, a);
}

// Picks one of three turns: the mode's own without autoplay, the mode's own plus a computer flick
// for modes with online turns, and otherwise an AutoplayTurnCommand in place of the mode's turn.
StateToken ScriptedStrategy::Turn(GameSceneController& c, const Args& a) {
    if (!_run->Autoplay) return _inner->Turn(c, a);
    // Online the mode's own turn runs, and the computer flicks for the user through it.
    if (Strategy::ModeOf(_inner->Mode()).OnlineTurns) {
        // The state follows the mode's token; what the flick command returns is dropped.
        StateToken token = _inner->Turn(c, a);
        c.StateMachine.Execute<RemoteAutoplayFlick>(a);
        return token;
    }
    auto* turn = c.StateMachine.Execute<AutoplayTurnCommand>(a);
    // Set after Execute has returned the command, so nothing that runs inside Execute can rely on
    // it. An unset level is passed on as unset, and then the kick-off counter isn't copied either.
    turn->Level = _run->AutoplayLevel;
    // The kick-off rule reads the match's counter, the same for either side.
    if (_run->AutoplayLevel && c.AIPlayerComponent)
        if (auto* player = AutoplayTurnCommand::AutoPlayer(c))
            player->KickOffMove = c.AIPlayerComponent->KickOffMove;
    return &turn->AsyncToken;
}

StateToken ScriptedStrategy::Play(GameSceneController& c, const Args& a) {
    return _inner->Play(c, a);
}

StateToken ScriptedStrategy::Wait(GameSceneController& c, const Args& a) {
    // With autoplay the computer also takes player 2's turns of a two-player match.
    if (_run->Autoplay && Strategy::ModeOf(_inner->Mode()).SecondSideIsAPerson)
        return &c.StateMachine.Execute<Strategy::Commands::Single::SingleGameWaitCommand>(a)->AsyncToken;
    return _inner->Wait(c, a);
}

StateToken ScriptedStrategy::Spectate(GameSceneController& c, const Args& a) {
    return _inner->Spectate(c, a);
}

// The flag is raised before Finish and the callback, so a nested or repeated Result can't report
// the match twice. Finish comes first because the callback reads the recorder, and the mode's own
// result runs last.
StateToken ScriptedStrategy::Result(GameSceneController& c, const Args& a) {
    MatchRecorder& recorder = Recorder(c);
    if (!recorder.Reported) {
        recorder.Reported = true;
        recorder.Finish();
        if (_run->Finished) _run->Finished(c, recorder);
    }
    return _inner->Result(c, a);
}

StateToken ScriptedStrategy::Pause(GameSceneController& c, const Args& a) {
    return _inner->Pause(c, a);
}

void InstallScriptedStrategies(std::shared_ptr<const ScriptedRun> run) {
    // Taken before Install and captured by value, so the new makers call the earlier ones.
    StrategyRegistry::Makers modes = StrategyRegistry::Current();
    auto wrap = [run](std::unique_ptr<IGameStrategy> inner) -> std::unique_ptr<IGameStrategy> {
        // A maker that yields nothing still yields nothing; a wrapper around null would fail as
        // soon as Mode() reached through it.
        if (!inner) return inner;
        return std::make_unique<ScriptedStrategy>(std::move(inner), run);
    };
    StrategyRegistry::Install(
        [modes, wrap](Enums::GameType type) { return wrap(modes.Game(type)); },
        [modes, wrap](const IGameStrategy* strategy) { return wrap(modes.Penalty(strategy)); },
        [modes](const IGameStrategy* strategy) {
            // PlainPenalty may be unset, which answers false. It gives a yes or no, so there is
            // nothing to wrap.
            return modes.PlainPenalty && modes.PlainPenalty(strategy);
        });
}

} // namespace Zolt::UI::Game::Scripted
