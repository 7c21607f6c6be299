/*
 * Holds the installed strategy factories in one shared place and forwards requests to them.
 * Install has to run before a strategy is requested.
 */
#include "match/scene/StrategyRegistry.h"

#include <stdexcept>

namespace Zolt::UI::Game::Strategy {

StrategyRegistry::Makers& StrategyRegistry::Installed() {
    // Created on first use, so it is ready even for a call made during static initialisation.
    static Makers makers;
    return makers;
}

void StrategyRegistry::Install(GameStrategyMaker game, PenaltyStrategyMaker penalty,
                               StrategyTest isPlainPenalty) {
    // Replaces all three functions at once, so makers from different installs never mix.
    Installed() = Makers{std::move(game), std::move(penalty), std::move(isPlainPenalty)};
}

bool StrategyRegistry::IsPlainPenalty(const IGameStrategy* strategy) {
    // Without an installed test the answer is false, whereas the two getters throw.
    return Installed().PlainPenalty && Installed().PlainPenalty(strategy);
}

std::unique_ptr<IGameStrategy> StrategyRegistry::GetGameStrategy(Enums::GameType type) {
    if (!Installed().Game) throw std::logic_error("No game strategy factory installed");
    return Installed().Game(type);
}

std::unique_ptr<IGameStrategy> StrategyRegistry::GetPenaltyStrategy(const IGameStrategy* strategy) {
    if (!Installed().Penalty) throw std::logic_error("No penalty strategy factory installed");
    return Installed().Penalty(strategy);
}

} // namespace Zolt::UI::Game::Strategy
