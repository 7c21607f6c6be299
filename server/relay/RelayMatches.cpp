// The relay's record of the matches played in its rooms, and when it hands one to the results.
#include "server/relay/RelayServer.h"

#include "net/wire/MatchEvents.h"
#include "server/common/Http.h"

namespace Zolt::Server {

namespace {

std::int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(RelayClock::now().time_since_epoch())
        .count();
}

Results::DeviceReport ReportOf(const Wire::ReportResult& r) {
    Results::DeviceReport report;
    report.Own = r.Own;
    report.Other = r.Other;
    report.OwnAtFullTime = r.OwnAtFullTime;
    report.OtherAtFullTime = r.OtherAtFullTime;
    report.HowEnded = r.Ending == Wire::MatchEnding::ShootOut  ? Results::Ending::ShootOut
                      : r.Ending == Wire::MatchEnding::Forfeit ? Results::Ending::Forfeit
                                                               : Results::Ending::FullTime;
    return report;
}

} // namespace

void RelayServer::StartMatch(Room& room) {
    if (!_results || room.Match || room.MatchDecided) return;
    std::vector<const RoomActor*> players;
    for (const auto& [number, actor] : room.Actors)
        if (actor.Active()) players.push_back(&actor);
    if (players.size() != 2 || players[0]->UserId == players[1]->UserId) return;
    room.Match.emplace(room.Name, players[0]->UserId, players[1]->UserId, Http::UnixNow());
    _log.Info("results", "match of room " + room.Name + " started: " + players[0]->UserId + " against " +
                             players[1]->UserId);
}

void RelayServer::NoteGoal(Room& room, const Client& client, const Wire::RaiseEvent& request) {
    if (!room.Match) return;
    if (request.Code != Wire::Match::GoalForSender && request.Code != Wire::Match::GoalForReceiver) return;
    bool foul = false;
    if (request.Content.is_object())
        if (auto it = request.Content.find(Wire::Match::FoulKey);
            it != request.Content.end() && it->is_boolean())
            foul = it->get<bool>();
    room.Match->AddGoal(client.UserId, request.Code == Wire::Match::GoalForSender, foul, Http::UnixNow());
}

void RelayServer::Report(Client& client, const Wire::ReportResult& request) {
    Room* room = RoomOf(client);
    if (!room) return Fail(client, Wire::Op::ReportResult, Wire::ErrorCode::NotInRoom, "Not in a room");
    if (!room->Match || !room->Match->Report(client.UserId, ReportOf(request))) {
        _log.Info("results", "result of player " + client.UserId + " in room " + room->Name +
                                 " not kept: no match of that player's waits for it");
        return;
    }
    SettleMatch(*room, false);
}

void RelayServer::MarkAway(Room& room, const std::string& userId, bool away) {
    if (!room.Match) return;
    // Away counts from when the player first went (a held place given up later keeps that time).
    if (away && room.Match->AwaySince(userId)) return;
    room.Match->SetAway(userId, away ? std::optional<std::int64_t>(SteadyMs()) : std::nullopt);
}

void RelayServer::SettleMatch(Room& room, bool closing) {
    if (!room.Match || !_results) return;
    const Results::MatchRecord& m = *room.Match;
    std::optional<Results::Outcome> outcome;
    if (m.BothReported()) {
        std::string loser = m.AgreedForfeitLoser();
        outcome = loser.empty() ? m.Decide() : m.Forfeit(loser);
    } else {
        // A player away past the tolerance (or when the room closes) who gave no result of its own
        // loses the match, whether or not its game ever comes back, if the other player stayed or
        // gave its result.
        std::int64_t now = SteadyMs();
        auto gone = [&](const std::string& p) {
            auto since = m.AwaySince(p);
            return since && !m.HasReported(p) && (closing || now - *since >= _settings.AbsenceToleranceMs);
        };
        auto stood = [&](const std::string& p) { return !m.AwaySince(p) || m.HasReported(p); };
        if (gone(m.First()) && stood(m.Second()))
            outcome = m.Forfeit(m.First());
        else if (gone(m.Second()) && stood(m.First()))
            outcome = m.Forfeit(m.Second());
    }
    if (!outcome) {
        if (closing)
            _log.Failure("results", "match of room " + room.Name + " closed undecided; nothing recorded");
        return;
    }
    _results->Record(m, *outcome, Http::UnixNow());
    room.Match.reset();
    room.MatchDecided = true;
}

} // namespace Zolt::Server
