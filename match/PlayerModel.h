#pragma once

#include "app/PlayerInfo.h"
#include "core/Observable.h"

#include <memory>

namespace Zolt::UI::Game::Models {

/// One side of a match: who plays it and the state of its turn.
class PlayerModel : public Quarnix::Core::DomainObject {
public:
    PlayerModel(std::shared_ptr<Domain::PlayerInfo> info, float turnTime)
        : Info(std::move(info)), TurnTime(turnTime) {}

    std::shared_ptr<Domain::PlayerInfo> Info;
    bool IsTurn = false;
    /// Seconds of match time at which the current turn began.
    float TurnStart = 0;
    /// Seconds a turn of this player lasts.
    float TurnTime = 0;

    /// 1 when the turn begins, 0 when its time is up, below 0 afterwards.
    float TimeLeftPercents() const;
};

} // namespace Zolt::UI::Game::Models
