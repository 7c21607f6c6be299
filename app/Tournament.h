#pragma once

#include "app/Duration.h"
#include "app/GameTeam.h"
#include "app/Team.h"
#include "core/Observable.h"
#include "data/Reflection.h"

#include <memory>
#include <random>
#include <vector>

namespace Zolt::Domain {

/// One match of a cup: the first team against the second, and once it is decided, who went on
/// and, for the match the user played, its score.
class Match : public Quarnix::Core::DomainObject {
public:
    Match() = default;
    Match(Team first, Team second) : FirstTeam(std::move(first)), SecondTeam(std::move(second)) {}

    Team FirstTeam;
    Team SecondTeam;
    /// 0 while undecided, 1 when the first team went on, 2 when the second did.
    int Winner = 0;
    /// The goals of the match the user played (shoot-out goals included); -1 for a match decided
    /// by a coin toss, or not yet played.
    int FirstGoals = -1;
    int SecondGoals = -1;

    bool IsDecided() const { return Winner == 1 || Winner == 2; }
    bool HasScore() const { return FirstGoals >= 0 && SecondGoals >= 0; }

    QX_FIELDS(Match, FirstTeam, SecondTeam, Winner, FirstGoals, SecondGoals)
};

/// The matches of one round, in drawing order.
class Round : public Quarnix::Core::DomainObject {
public:
    Round() = default;
    explicit Round(std::vector<Match> matchs) : Matchs(std::move(matchs)) {}

    std::vector<Match> Matchs;

    QX_FIELDS(Round, Matchs)
};

/// A knock-out cup of 2^`RoundsCount` teams: the user's team and teams drawn at random. The user
/// plays one match per round; every other match of the round is a coin toss.
class Tournament : public Quarnix::Core::DomainObject {
public:
    Tournament() = default;
    /// Draws the cup with the process's generator.
    Tournament(UI::Game::GameTeam userTeam, Domain::Duration duration);
    /// Draws the cup: the user's team first, then distinct teams drawn from `random`.
    Tournament(UI::Game::GameTeam userTeam, Domain::Duration duration, std::mt19937& random);

    /// The rounds drawn so far, first round first; the last is the current round.
    std::vector<Round> Rounds;
    int CurrentRound = 0;
    Domain::Duration Duration;
    UI::Game::GameTeam UserTeam;

    /// The user is out or has won the cup.
    bool IsFinished() const { return _isFinished; }
    /// The user has won the final.
    bool IsWon() const { return _isWon; }

    /// One match for every pair of teams, in list order.
    static std::vector<Match> GetTeamMatchs(const std::vector<Team>& teams);
    /// Enters the user's result (`userGoals` against `opponentGoals`), tosses a coin for every
    /// other match of the round and draws the next round. A loss settles every remaining round.
    void PlayNextRound(int userGoals, int opponentGoals);
    void PlayNextRound(int userGoals, int opponentGoals, std::mt19937& random);
    /// The other team of the user's match in the current round.
    Team GetCurrentOpponentTeam() const;

    QX_RECORD(Tournament, QX_FIELD(Rounds), QX_FIELD(CurrentRound), QX_FIELD(Duration), QX_FIELD(UserTeam),
              QX_FIELD_AS("IsFinished", _isFinished), QX_FIELD_AS("IsWon", _isWon))

private:
    bool _isFinished = false;
    bool _isWon = false;
};

} // namespace Zolt::Domain
