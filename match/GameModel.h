#pragma once

#include "app/Duration.h"
#include "app/FormationModel.h"
#include "app/GameInfo.h"
#include "app/GameTeam.h"
#include "app/PlayerInfo.h"
#include "app/Team.h"
#include "core/Observable.h"
#include "match/MatchResult.h"
#include "match/PauseTimer.h"
#include "match/PlayerModel.h"

#include <array>
#include <memory>
#include <string>

namespace Zolt::UI::Game {

/// The data of one match: both teams, the score, the two sides and whose turn it is.
class GameModel : public Quarnix::Core::DomainObject {
public:
    /// A team with the formation it plays.
    using GameTeam = ::Zolt::UI::Game::GameTeam;

    /// An offline match: "1" ("Player 1") is the local side and plays first.
    GameModel(GameTeam localTeam, GameTeam OponentTeam, Domain::Duration duration);
    /// An online match (or the computer dressed as one): `player` is the signed-in user, the
    /// opponent is `game->Opponent`, and the game's owner plays first.
    GameModel(GameTeam localTeam, GameTeam OponentTeam, Domain::Duration duration,
              std::shared_ptr<Domain::PlayerInfo> player, std::shared_ptr<Domain::GameInfo> game);

    GameTeam LocalTeam;
    GameTeam OponentTeam;
    Domain::Duration Duration;
    Domain::MatchResult::Score Score{0, 0, true};
    int PenaltyRound = 0;
    int RaoundWithOutGoal = 0;
    /// Kick-off fouls given in this match (a kick-off that went straight in).
    int Fouls = 0;
    /// The match was made void (online: the service went away for good); nobody wins or loses it.
    bool Cancelled = false;
    /// [Player, Opponent].
    std::array<std::shared_ptr<Models::PlayerModel>, 2> Players;
    std::shared_ptr<Domain::GameInfo> Game;
    std::shared_ptr<Domain::PlayerInfo> NextPlayerTurn;
    std::shared_ptr<Domain::PauseTimer> PauseTimer;

    const std::shared_ptr<Models::PlayerModel>& Player() const { return _player; }
    const std::shared_ptr<Models::PlayerModel>& Opponent() const { return _opponent; }

    /// The side whose turn it is; std::logic_error when neither is.
    Models::PlayerModel& CurrentPlayer() const;
    /// The side whose turn it is not; std::logic_error when both are.
    Models::PlayerModel& NextPlayer() const;
    /// The side with that id; std::logic_error when none has it.
    Models::PlayerModel& GetPlayer(const std::string& playerId) const;
    /// Gives the turn to `playerId` from `turnStart` and tells the observers of both sides and of the model.
    void SetCurrentPlayer(const std::string& playerId, float turnStart);

private:
    std::shared_ptr<Models::PlayerModel> _player;
    std::shared_ptr<Models::PlayerModel> _opponent;
};

} // namespace Zolt::UI::Game
