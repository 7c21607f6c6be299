/*
 * Works out how much of a player's turn is left, not counting paused time.
 */
#include "match/PlayerModel.h"

#include "match/GameTime.h"

namespace Zolt::UI::Game::Models {

// With start 100, now 110, pause 4 and a turn of 12 seconds: -6 / 12 + 1 = 0.5.
float PlayerModel::TimeLeftPercents() const {
    return (TurnStart - Domain::GameTime::GetCurrentSceneTime() +
            Domain::GameTime::GetCurrentTurnPauseTime()) /
               TurnTime +
           1;
}

} // namespace Zolt::UI::Game::Models
