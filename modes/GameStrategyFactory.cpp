#include "modes/GameStrategyFactory.h"

#include "match/scene/StrategyRegistry.h"
#include "modes/GameModes.h"

namespace Zolt::UI::Game::Strategy {

using Enums::GameType;

std::unique_ptr<IGameStrategy> GameStrategyFactory::GetGameStrategy(GameType gameType) {
    return ModeOf(gameType).MakeStrategy();
}

std::unique_ptr<IGameStrategy> GameStrategyFactory::GetPenaltyStrategy(const IGameStrategy* strategy) {
    // A shoot-out that ends level again (or none at all) goes on as the plain shoot-out.
    if (!strategy || strategy->IsShootOut()) return ModeOf(GameType::Penalty).MakeShootOutStrategy();
    return ModeOf(strategy->Mode()).MakeShootOutStrategy();
}

void GameStrategyFactory::Register() {
    StrategyRegistry::Install(GetGameStrategy, GetPenaltyStrategy,
                              [](const IGameStrategy* s) { return s && s->Mode() == GameType::Penalty; });
}

} // namespace Zolt::UI::Game::Strategy
