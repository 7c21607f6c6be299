// The relay's record of the matches played in its rooms, and when it hands one to the results.
#include "server/relay/RelayServer.h"

#include "net/wire/Control.h"
#include "net/wire/MatchEvents.h"
#include "server/common/Http.h"

namespace Zolt::Server {

namespace {

Results::DeviceReport ReportOf(const Wire::ReportResult& r) {
    Results::DeviceReport report;
    report.Own = r.Own;
    report.Other = r.Other;
    report.OwnAtFullTime = r.OwnAtFullTime;
    report.OtherAtFullTime = r.OtherAtFullTime;
    // An ending that is neither a shoot-out nor a forfeit is taken as full time.
    report.HowEnded = r.Ending == Wire::MatchEnding::ShootOut  ? Results::Ending::ShootOut
                      : r.Ending == Wire::MatchEnding::Forfeit ? Results::Ending::Forfeit
                                                               : Results::Ending::FullTime;
    return report;
}

} // namespace

// Call runs this at every start call. The guards make a repeated one harmless: a match under way
// is kept, and a room whose match is decided gets no second one.
void RelayServer::StartMatch(Room& room) {
    if (!_results || room.Match || room.MatchDecided) return;
    std::vector<const RoomActor*> players;
    for (const auto& [number, actor] : room.Actors)
        if (actor.Active()) players.push_back(&actor);
    // A match needs two active players with different user ids, because its record tells the sides
    // apart by user id.
    if (players.size() != 2 || players[0]->UserId == players[1]->UserId) return;
    room.Match.emplace(room.Name, players[0]->UserId, players[1]->UserId, Http::UnixNow());
    _log.Info("results", "match of room " + room.Name + " started: " + players[0]->UserId + " against " +
                             players[1]->UserId);
}

// Raise calls this just for events it puts in the room's cache, and after it has turned away
// repeated numbers, so a numbered goal sent twice is added once.
void RelayServer::NoteGoal(Room& room, const Client& client, const Wire::RaiseEvent& request) {
    if (!room.Match) return;
    if (request.Code != Wire::Match::GoalForSender && request.Code != Wire::Match::GoalForReceiver) return;
    // A foul mark that is missing or not a boolean counts as no foul.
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
    // A report that is not kept is only logged; the client gets no failure notice for it.
    if (!room->Match || !room->Match->Report(client.UserId, ReportOf(request))) {
        _log.Info("results", "result of player " + client.UserId + " in room " + room->Name +
                                 " not kept: no match of that player's waits for it");
        return;
    }
    SettleMatch(*room, false);
}

void RelayServer::SetPresence(Room& room, const std::string& userId, Results::Presence presence) {
    if (room.Match) room.Match->SetPresence(userId, presence);
}

void RelayServer::PlayerLeft(Room& room, const std::string& userId) {
    // A seat given up has made the player gone already; one who left on purpose (or whose link
    // went with no seats kept) is waited for as long as a seat would be.
    if (!room.Match || room.Match->PresenceOf(userId) != Results::Presence::In) return;
    // No seat stands behind this Held, so no seat expiry will end it. The time noted in
    // LeftMatchAt lets WaitForLeavers do that instead.
    room.Match->SetPresence(userId, Results::Presence::Held);
    room.LeftMatchAt[userId] = RelayClock::now();
}

// Tick runs this before SettleMatch, so a player who turns Gone here is taken into account in the
// same tick.
void RelayServer::WaitForLeavers(Room& room, RelayClock::time_point now) {
    for (auto it = room.LeftMatchAt.begin(); it != room.LeftMatchAt.end();) {
        // "Back" covers more than a return: with no match left, or a presence already Gone, the
        // entry has no further use either.
        bool back = !room.Match || room.Match->PresenceOf(it->first) != Results::Presence::Held;
        // If TtlFor gives 60 s, a player who left 59 s ago is still waited for and one who left 60
        // s ago is not.
        bool over = now - it->second >= _seats.TtlFor(std::chrono::milliseconds(room.Options.PlayerTtlMs));
        if (!back && over) SetPresence(room, it->first, Results::Presence::Gone);
        it = back || over ? room.LeftMatchAt.erase(it) : std::next(it);
    }
}

void RelayServer::SeatHeld(const HeldSeat& seat) {
    if (Room* room = FindRoom(seat.Room)) SetPresence(*room, seat.UserId, Results::Presence::Held);
}

void RelayServer::SeatReclaimed(const HeldSeat& seat) {
    if (Room* room = FindRoom(seat.Room)) SetPresence(*room, seat.UserId, Results::Presence::In);
}

void RelayServer::SeatExpired(const HeldSeat& seat) {
    Room* room = FindRoom(seat.Room);
    if (!room) return;
    SetPresence(*room, seat.UserId, Results::Presence::Gone);
    SettleMatch(*room, false);
}

// With closing false, a match without an outcome simply stays open for a later call. With closing
// true the room is about to go, so this is its last chance to be recorded.
void RelayServer::SettleMatch(Room& room, bool closing) {
    if (!room.Match || !_results) return;
    const Results::MatchRecord& m = *room.Match;
    std::optional<Results::Outcome> outcome = m.Settle(closing);
    if (!outcome) {
        if (closing)
            _log.Failure("results", "match of room " + room.Name + " closed undecided; nothing recorded");
        return;
    }
    _results->Record(m, *outcome, Http::UnixNow());
    if (outcome->Verdict == Results::Decision::Forfeit && !closing) {
        // The room names the loser, as a device that declares a forfeit does: a device that has not
        // declared it yet, or the absent one back in the room, ends the match as the server did.
        std::string loser = outcome->FirstGoals < outcome->SecondGoals ? m.First() : m.Second();
        nlohmann::json change{{Wire::Match::ForfeitedKey, loser}};
        // Sent only when the property differs, so devices that already know this loser do not hear
        // it again.
        if (room.Properties.value(Wire::Match::ForfeitedKey, nlohmann::json()) !=
            change[Wire::Match::ForfeitedKey]) {
            room.Properties.update(change);
            Broadcast(room,
                      Wire::EncodeControl(static_cast<std::uint8_t>(Wire::Notice::PropertiesChanged),
                                          {{"p", change}, {"s", 0}}),
                      0);
        }
    }
    // Only now may the record go, since m refers into it. MatchDecided then keeps StartMatch from
    // opening another match in this room.
    room.Match.reset();
    room.MatchDecided = true;
    _changed = true;
}

// Needs a directory. Heartbeat calls it once a beat has been answered after too long a silence,
// and a match stays only if the directory still gives its room to this relay.
void RelayServer::VoidLostMatches() {
    for (auto& [name, room] : _rooms) {
        if (!room->Match) continue;
        auto holder = _directory->RelayOfRoom(name, Http::UnixNowMs());
        if (holder && holder->Id == _relayId) continue;
        _log.Always("results", "match of room " + name +
                                   " ended void: its relay was out of the room directory; nothing recorded");
        room->Match.reset();
        room->MatchDecided = true;
        _changed = true;
    }
}

} // namespace Zolt::Server
