#pragma once

#include "app/GameType.h"
#include "match/scene/IGameStrategy.h"

#include <memory>

namespace Zolt::UI::Game::Strategy {

/// Picks the strategy of a mode, and the shoot-out strategy that follows a draw.
class GameStrategyFactory {
public:
    /// Unknown values give the single-player strategy.
    static std::unique_ptr<IGameStrategy> GetGameStrategy(Enums::GameType gameType);
    static std::unique_ptr<IGameStrategy> GetPenaltyStrategy(const IGameStrategy* strategy);
    /// Hands the factory to the match scene.
    static void Register();
};

} // namespace Zolt::UI::Game::Strategy
