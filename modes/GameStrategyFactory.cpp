/*
 * Creates the strategy for a game type, and the shoot-out strategy that matches the one a match
 * was played with. Register hands both functions to the match scene's registry, together with a
 * test for the plain penalty strategy.
 */
#include "modes/GameStrategyFactory.h"

#include "match/scene/StrategyRegistry.h"
#include "modes/GameStrategies.h"

#include <typeinfo>

namespace Zolt::UI::Game::Strategy {

using Enums::GameType;

std::unique_ptr<IGameStrategy> GameStrategyFactory::GetGameStrategy(GameType gameType) {
    switch (gameType) {
    case GameType::TwoPlayers:
        return std::make_unique<TwoPlayersGameStrategy>();
    case GameType::Tournament:
        return std::make_unique<TournamentGameStrategy>();
    case GameType::Remote:
        return std::make_unique<RemoteGameStrategy>();
    case GameType::RemoteAI:
        return std::make_unique<RemoteAIGameStrategy>();
    case GameType::Penalty:
        return std::make_unique<PenaltyGameStrategy>();
    default:
        return std::make_unique<SingleGameStrategy>();
    }
}

std::unique_ptr<IGameStrategy> GameStrategyFactory::GetPenaltyStrategy(const IGameStrategy* strategy) {
    // RemoteAIGameStrategy is a separate class and does not match, so it gets the plain shoot-out
    // at the end, as does a null strategy.
    if (strategy && typeid(*strategy) == typeid(RemoteGameStrategy))
        return std::make_unique<RemotePenaltyGameStrategy>();
    if (dynamic_cast<const TournamentGameStrategy*>(strategy))
        return std::make_unique<TournamentPenaltyGameStrategy>();
    if (dynamic_cast<const TwoPlayersGameStrategy*>(strategy))
        return std::make_unique<TwoPlayersPenaltyGameStrategy>();
    return std::make_unique<PenaltyGameStrategy>();
}

void GameStrategyFactory::Register() {
    StrategyRegistry::Install(GetGameStrategy, GetPenaltyStrategy, [](const IGameStrategy* s) {
        // False for the tournament, two-player and remote shoot-outs, which are classes of their
        // own. Null is tested first because typeid of a dereferenced null pointer throws.
        return s && typeid(*s) == typeid(PenaltyGameStrategy);
    });
}

} // namespace Zolt::UI::Game::Strategy
