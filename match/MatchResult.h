/*
 * Keeps a score together with the two teams in matching order, so the team at index 0 belongs to
 * the score's first count.
 */
#pragma once

#include "app/Team.h"
#include "core/Observable.h"

#include <array>

namespace Zolt::Domain {

/// A final score and the two teams that played.
class MatchResult : public Quarnix::Core::DomainObject {
public:
    /// Goals: `FirstTeam` counts the local team's, `SecondTeam` the other team's.
    struct Score {
        // Spelled out because the constructor below would otherwise leave Score without a default
        // one.
        Score() = default;
        Score(int first, int second, bool isRealScore)
            : FirstTeam(first), SecondTeam(second), IsRealScore(isRealScore) {}

        int FirstTeam = 0;
        int SecondTeam = 0;
        bool IsRealScore = false;

        // False covers a draw as well as a defeat, so a caller that must tell them apart asks
        // IsDraw() too.
        bool FirstTeamWin() const { return FirstTeam > SecondTeam; }
        bool IsDraw() const { return FirstTeam == SecondTeam; }
        // Signed from the first team's side: 1 to 3 gives -2.
        int GoalsDifference() const { return FirstTeam - SecondTeam; }
    };

    MatchResult(Score score, std::array<Team, 2> teams) : _score(score), _teams(std::move(teams)) {}

    const Team& FirstTeam() const { return _teams[0]; }
    const Team& SecondTeam() const { return _teams[1]; }

private:
    const Team& GetWinner() const { return _score.FirstTeam > _score.SecondTeam ? _teams[0] : _teams[1]; }

    Score _score;
    std::array<Team, 2> _teams;
};

} // namespace Zolt::Domain
