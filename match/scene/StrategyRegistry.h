#pragma once

#include "app/GameType.h"
#include "match/scene/IGameStrategy.h"

#include <functional>
#include <memory>

namespace Zolt::UI::Game::Strategy {

/// Where the modes hand the match scene their strategy factory (the modes sit above the scene).
class StrategyRegistry {
public:
    using GameStrategyMaker = std::function<std::unique_ptr<IGameStrategy>(Enums::GameType)>;
    using PenaltyStrategyMaker = std::function<std::unique_ptr<IGameStrategy>(const IGameStrategy*)>;

    using StrategyTest = std::function<bool(const IGameStrategy*)>;

    /// `isPlainPenalty` tells the shoot-out mode started from the menu.
    static void Install(GameStrategyMaker game, PenaltyStrategyMaker penalty, StrategyTest isPlainPenalty);
    static bool IsPlainPenalty(const IGameStrategy* strategy);
    /// The strategy of a mode; throws std::logic_error when no factory was installed.
    static std::unique_ptr<IGameStrategy> GetGameStrategy(Enums::GameType type);
    static std::unique_ptr<IGameStrategy> GetPenaltyStrategy(const IGameStrategy* strategy);

    /// What is installed now, for a layer that wraps the strategies it hands out.
    struct Makers {
        GameStrategyMaker Game;
        PenaltyStrategyMaker Penalty;
        StrategyTest PlainPenalty;
    };
    static Makers Current() { return Installed(); }

private:
    static Makers& Installed();
};

} // namespace Zolt::UI::Game::Strategy
