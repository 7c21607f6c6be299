/*
 * Wraps a mode's strategies so that a replayed match runs as the mode does but ends in a result
 * pop-up of its own. Install puts wrapping makers over those current in the registry. When the
 * match reaches its result, Result runs ReplayResultCommand, which shows the score and waits for
 * the back button. That button calls Leave, or opens the menu when Leave is unset.
 */
#include "replay/play/ReplayStrategy.h"

#include "match/scene/GameSceneController.h"
#include "match/scene/StrategyRegistry.h"

namespace Zolt::Replay {

using UI::Game::Strategy::IGameStrategy;
using UI::Game::Strategy::StrategyRegistry;

ReplayStrategy::StateToken ReplayStrategy::Result(Controller& c, const Args& a) {
    return &c.StateMachine.Execute<ReplayResultCommand>(a)->AsyncToken;
}

void ReplayStrategy::Install() {
    // Copied before the install, because the new makers call the old ones through this copy.
    StrategyRegistry::Makers below = StrategyRegistry::Current();
    auto wrap = [](std::unique_ptr<IGameStrategy> inner) -> std::unique_ptr<IGameStrategy> {
        if (!inner) return inner;
        return std::make_unique<ReplayStrategy>(std::move(inner));
    };
    // The makers below are given the strategy inside the wrapper, not the wrapper itself.
    auto unwrap = [](const IGameStrategy* s) {
        auto* replay = dynamic_cast<const ReplayStrategy*>(s);
        return replay ? &replay->Inner() : s;
    };
    StrategyRegistry::Install(
        [below, wrap](Zolt::Enums::GameType type) { return wrap(below.Game(type)); },
        [below, wrap, unwrap](const IGameStrategy* s) { return wrap(below.Penalty(unwrap(s))); },
        [below, unwrap](const IGameStrategy* s) {
            return below.PlainPenalty && below.PlainPenalty(unwrap(s));
        });
}

void ReplayResultCommand::OnStart(const Quarnix::Core::Args& args) {
    GameState::OnStart(args);
    UI::Game::GameSceneController* c = Controller();
    if (!c || !c->Model) return;
    OpenWinOrLosePopup(c->Model->Score.FirstTeamWin());
    auto* popup = ResultPopup();
    if (!popup) return;
    popup->SetScoreText(MatchScoreLine(*c));
    popup->SetActiveStartButton(false);
    popup->SetActiveBackButton(true);
    _backHandler = popup->OnBackClick.Add([this] {
        // Takes itself off first, so one press leads away once.
        if (auto* p = ResultPopup()) p->OnBackClick.Remove(_backHandler);
        _backHandler = 0;
        if (ReplayStrategy::Leave) {
            ReplayStrategy::Leave();
        } else if (auto* gc = Controller()) {
            gc->ShowMenuScene();
        }
    });
}

} // namespace Zolt::Replay
