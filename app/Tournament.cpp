/*
 * Draws a knock-out cup and plays it round by round. The constructor pairs the user's team and
 * random teams into the first round; PlayNextRound then decides the last entry of Rounds and pairs
 * its winners, in match order, into the next. The user's team starts at the front of the list and
 * stays there until it loses.
 */
#include "app/Tournament.h"

#include "app/AppConfig.h"
#include "app/TeamServices.h"

#include <climits>
#include <stdexcept>

namespace Zolt::Domain {

namespace {

std::mt19937& ProcessRandom() {
    static thread_local std::mt19937 random{std::random_device{}()};
    return random;
}

} // namespace

Tournament::Tournament(UI::Game::GameTeam userTeam, Domain::Duration duration)
    : Tournament(std::move(userTeam), std::move(duration), ProcessRandom()) {}

Tournament::Tournament(UI::Game::GameTeam userTeam, Domain::Duration duration, std::mt19937& random)
    : Duration(std::move(duration)), UserTeam(std::move(userTeam)) {
    std::vector<Team> teams{UserTeam.Team};
    // The user's match is later found by team name, so the names already in the cup are passed to
    // each draw.
    std::vector<std::string> used{UserTeam.Team.Name};
    int count = AppConfig::Tournament().TotalPlayersCount();
    for (int i = 1; i < count; ++i) {
        auto team = Services::TeamServices::GetRandomTeam(used, random);
        if (!team) throw std::runtime_error("Not enough teams for a cup of " + std::to_string(count));
        // The name is copied before the team is moved from.
        used.push_back(team->Name);
        teams.push_back(std::move(*team));
    }
    Rounds.emplace_back(GetTeamMatchs(teams));
}

std::vector<Match> Tournament::GetTeamMatchs(const std::vector<Team>& teams) {
    std::vector<Match> matchs;
    // Neighbours are paired, so 8 teams give 4 matches; an odd team at the end is left out.
    for (size_t i = 1; i < teams.size(); i += 2)
        matchs.emplace_back(teams[i - 1], teams[i]);
    return matchs;
}

void Tournament::PlayNextRound(int userGoals, int opponentGoals) {
    PlayNextRound(userGoals, opponentGoals, ProcessRandom());
}

void Tournament::PlayNextRound(int userGoals, int opponentGoals, std::mt19937& random) {
    if (Rounds.empty()) return;
    // Holds for a round without the user's team; the user's own match overwrites it.
    _isFinished = true;
    std::vector<Team> winners;
    for (Match& match : Rounds.back().Matchs) {
        if (match.FirstTeam.Name == UserTeam.Team.Name) {
            // A draw counts as a loss and ends the cup for the user; a win ends it only in the
            // last round, the third when RoundsCount is 3.
            bool won = userGoals > opponentGoals;
            bool finished =
                won ? static_cast<int>(Rounds.size()) == AppConfig::Tournament().RoundsCount : true;
            _isFinished = finished;
            _isWon = finished && won;
            match.Winner = won ? 1 : 2;
            match.FirstGoals = userGoals;
            match.SecondGoals = opponentGoals;
            winners.push_back(won ? match.FirstTeam : match.SecondTeam);
        } else {
            bool first = std::uniform_int_distribution<int>(0, 9)(random) < 5;
            match.Winner = first ? 1 : 2;
            winners.push_back(first ? match.FirstTeam : match.SecondTeam);
        }
    }
    // Adding to Rounds can move its elements, so this waits until the loop over the current
    // matches is done.
    if (static_cast<int>(Rounds.size()) < AppConfig::Tournament().RoundsCount) {
        Rounds.emplace_back(GetTeamMatchs(winners));
        // The user is out: the rest of the cup is settled at once.
        if (_isFinished) PlayNextRound(INT_MIN, 0, random);
    }
}

Team Tournament::GetCurrentOpponentTeam() const {
    if (Rounds.empty()) return {};
    for (const Match& match : Rounds.back().Matchs) {
        if (match.FirstTeam.Name == UserTeam.Team.Name) return match.SecondTeam;
        if (match.SecondTeam.Name == UserTeam.Team.Name) return match.FirstTeam;
    }
    return {};
}

} // namespace Zolt::Domain
