/*
 * Sets up the two sides of a match and tracks whose turn it is. Both constructors give each side a
 * turn time from its team, fill Players and then hand out the first turn through SetCurrentPlayer.
 * The turn is a flag on each side, which the lookups scan, so the two ids must differ for exactly
 * one side to hold it.
 */
#include "match/GameModel.h"

#include "app/AppConfig.h"
#include "app/GameConfig.h"
#include "match/GameTime.h"

#include <stdexcept>

namespace Zolt::UI::Game {

using Configs::GameConfig;
using Models::PlayerModel;

namespace {
std::shared_ptr<Domain::PlayerInfo> LocalPlayerInfo(int number) {
    auto info = std::make_shared<Domain::PlayerInfo>();
    info->Id = std::to_string(number);
    info->Name = AppConfig::Texts()->GameScene.Player + ' ' + std::to_string(number);
    return info;
}
} // namespace

// Members are built in declaration order, so Duration has to stay declared above PauseTimer, which
// is made from it.
GameModel::GameModel(GameTeam localTeam, GameTeam oponentTeam, Domain::Duration duration)
    : LocalTeam(std::move(localTeam)), OponentTeam(std::move(oponentTeam)), Duration(std::move(duration)),
      PauseTimer(std::make_shared<Domain::PauseTimer>(Duration)) {
    _player = std::make_shared<PlayerModel>(LocalPlayerInfo(1),
                                            GameConfig::GetTovoTeamTurnTime(LocalTeam.Team.Time));
    _opponent = std::make_shared<PlayerModel>(LocalPlayerInfo(2),
                                              GameConfig::GetTovoTeamTurnTime(OponentTeam.Team.Time));
    Players = {_player, _opponent};
    Game = std::make_shared<Domain::GameInfo>();
    // The id LocalPlayerInfo gives to side 1, so the local side owns the game.
    Game->OwnerId = "1";
    SetCurrentPlayer("1", Domain::GameTime::GetCurrentSceneTime());
    Score = Domain::MatchResult::Score(0, 0, true);
}

GameModel::GameModel(GameTeam localTeam, GameTeam oponentTeam, Domain::Duration duration,
                     std::shared_ptr<Domain::PlayerInfo> player, std::shared_ptr<Domain::GameInfo> game)
    : LocalTeam(std::move(localTeam)), OponentTeam(std::move(oponentTeam)), Duration(std::move(duration)),
      PauseTimer(std::make_shared<Domain::PauseTimer>(Duration)) {
    if (!player || !game || !game->Opponent)
        throw std::invalid_argument("An online match needs both players");
    _player = std::make_shared<PlayerModel>(std::move(player),
                                            GameConfig::GetTovoTeamTurnTime(LocalTeam.Team.Time));
    _opponent =
        std::make_shared<PlayerModel>(game->Opponent, GameConfig::GetTovoTeamTurnTime(OponentTeam.Team.Time));
    Players = {_player, _opponent};
    // `game` is empty after this move, so the opponent is read from it earlier and the owner is
    // read from Game.
    Game = std::move(game);
    SetCurrentPlayer(Game->OwnerId, Domain::GameTime::GetCurrentSceneTime());
    Score = Domain::MatchResult::Score(0, 0, true);
}

PlayerModel& GameModel::CurrentPlayer() const {
    for (auto& p : Players)
        if (p->IsTurn) return *p;
    throw std::logic_error("No player has the turn");
}

PlayerModel& GameModel::NextPlayer() const {
    for (auto& p : Players)
        if (!p->IsTurn) return *p;
    throw std::logic_error("Every player has the turn");
}

PlayerModel& GameModel::GetPlayer(const std::string& playerId) const {
    for (auto& p : Players)
        if (p->Info->Id == playerId) return *p;
    throw std::logic_error("No player with the id " + playerId);
}

// An id that matches neither side clears both flags; CurrentPlayer then throws, while NextPlayer
// returns the first side. The side that loses the turn keeps its old TurnStart.
void GameModel::SetCurrentPlayer(const std::string& playerId, float turnStart) {
    for (auto& p : Players) {
        p->IsTurn = p->Info->Id == playerId;
        if (p->IsTurn) p->TurnStart = turnStart;
        p->SetChanged();
    }
    // Flags change one side at a time: passing the turn from the second side to the first leaves
    // both set for a moment. The model reports only once both are settled.
    SetChanged();
}

} // namespace Zolt::UI::Game
