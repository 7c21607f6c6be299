/*
 * Turns the relay's rooms into one MessagePack document and back. Save builds a JSON tree from the
 * rooms, down to a match under way, and swaps the encoded file into place; Load checks the version
 * and rebuilds each room through the matching reader. Writers and readers share short keys and
 * array positions, so a change to one side needs the same change to the other. Readers throw on
 * bad data, and Load turns that into an error text.
 */
#include "server/relay/RoomArchive.h"

#include "net/wire/Requests.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Zolt::Server {

namespace {

using Json = nlohmann::json;

// Load refuses a file with a different number outright. A field added without raising it must be
// read with a default, as "kept", "m" and "md" are, or files already on disk stop loading.
constexpr int ArchiveVersion = 1;

// Wall-clock time, because the steady clock behind RelayClock has no meaning across a restart.
double UnixSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

Json ReportJson(const std::string& player, const Results::DeviceReport& r) {
    // The ending is stored as its enum number, so reordering Results::Ending would change what
    // existing files say. The four scores are read back by position.
    return {{"u", player},
            {"g", {r.Own, r.Other, r.OwnAtFullTime, r.OtherAtFullTime}},
            {"e", static_cast<int>(r.HowEnded)}};
}

/// The match under way in a room: its players and start, every goal event with its judgement,
/// the results the devices gave and where each player is.
Json MatchJson(const Results::MatchRecord& m) {
    Json goals = Json::array();
    for (const Results::GoalEvent& g : m.Goals())
        goals.push_back({{"s", g.Sender}, {"f", g.ForSender}, {"x", g.Foul}, {"t", g.At}});
    Json reports = Json::array();
    // A player without a report adds no entry, so the list holds zero to two reports, each naming
    // its player.
    for (const std::string& p : {m.First(), m.Second()})
        if (const auto& r = m.ReportOf(p)) reports.push_back(ReportJson(p, *r));
    return {{"a", m.First()},
            {"b", m.Second()},
            {"t", m.StartedAt()},
            {"goals", goals},
            {"reports", reports},
            {"in", {static_cast<int>(m.PresenceOf(m.First())), static_cast<int>(m.PresenceOf(m.Second()))}}};
}

// Rebuilds the record by replaying its goals, reports and presences through the calls of
// MatchRecord. A missing key or wrong type throws from the JSON library and, like the checks here,
// ends the whole load.
Results::MatchRecord MatchFrom(const std::string& room, const Json& j) {
    Results::MatchRecord m(room, j.at("a").get<std::string>(), j.at("b").get<std::string>(),
                           j.at("t").get<std::int64_t>());
    for (const Json& g : j.at("goals"))
        m.AddGoal(g.at("s").get<std::string>(), g.at("f").get<bool>(), g.at("x").get<bool>(),
                  g.at("t").get<std::int64_t>());
    for (const Json& r : j.at("reports")) {
        const Json& g = r.at("g");
        int ending = r.at("e").get<int>();
        // Checked before the cast, which would accept a number that names no ending. The bound
        // takes Forfeit as the highest value.
        if (ending < 0 || ending > static_cast<int>(Results::Ending::Forfeit))
            throw std::runtime_error("room " + room + ": a result of an unknown ending");
        m.Report(r.at("u").get<std::string>(),
                 Results::DeviceReport{g.at(0).get<int>(), g.at(1).get<int>(), g.at(2).get<int>(),
                                       g.at(3).get<int>(), static_cast<Results::Ending>(ending)});
    }
    // The same order in which MatchJson wrote "in": first player, then second.
    const std::string players[] = {m.First(), m.Second()};
    for (int i = 0; i < 2; ++i) {
        int where = j.at("in").at(i).get<int>();
        if (where < 0 || where > static_cast<int>(Results::Presence::Gone))
            throw std::runtime_error("room " + room + ": a player of the match is nowhere");
        m.SetPresence(players[i], static_cast<Results::Presence>(where));
    }
    return m;
}

Json RoomJson(const Room& room) {
    Json actors = Json::array();
    // Only the number and user are written; a client id belongs to a connection, which does not
    // outlive the process.
    for (const auto& [number, actor] : room.Actors)
        actors.push_back({{"a", number}, {"u", actor.UserId}});
    Json cache = Json::array();
    for (const CachedEvent& e : room.Cache) {
        Json event{{"s", e.Sender}, {"c", e.Code}, {"d", e.Content}, {"b", e.Bytes}};
        // Left out for unnumbered events; RoomFrom reads a missing "i" as 0, so both forms come
        // back the same.
        if (e.Number != 0) event["i"] = e.Number;
        cache.push_back(std::move(event));
    }
    Json owners = Json::array();
    // Written as [view, actor] pairs because JSON object keys must be strings and view ids are
    // integers.
    for (const auto& [view, actor] : room.Owners)
        owners.push_back({view, actor});
    return {{"n", room.Name},
            {"serial", room.Serial},
            {"o", Wire::RoomOptionsJson(room.Options)},
            {"next", room.NextActor},
            {"master", room.Master},
            {"actors", actors},
            {"p", room.Properties},
            {"cache", cache},
            {"own", owners},
            {"kept", room.KeptEvents},
            {"m", room.Match ? MatchJson(*room.Match) : Json()},
            {"md", room.MatchDecided}};
}

// Fills a new room from what RoomJson wrote. The unique_ptr frees the half-built room when a later
// field throws.
std::unique_ptr<Room> RoomFrom(const Json& j) {
    auto room = std::make_unique<Room>();
    room->Name = j.at("n").get<std::string>();
    room->Serial = j.at("serial").get<std::uint64_t>();
    auto options = Wire::ParseRoomOptions(j.at("o"));
    if (!options) throw std::runtime_error("room " + room->Name + ": options unreadable");
    room->Options = *options;
    room->NextActor = j.at("next").get<int>();
    room->Master = j.at("master").get<int>();
    for (const Json& a : j.at("actors")) {
        // ClientId keeps its default 0, so a restored actor is inactive but still holds its number
        // and its place.
        RoomActor actor;
        actor.Number = a.at("a").get<int>();
        actor.UserId = a.at("u").get<std::string>();
        room->Actors.emplace(actor.Number, actor);
    }
    room->Properties = j.at("p");
    if (!room->Properties.is_object())
        throw std::runtime_error("room " + room->Name + ": properties unreadable");
    for (const Json& e : j.at("cache")) {
        CachedEvent event{e.at("s").get<int>(), e.at("c").get<std::uint8_t>(), e.at("d"),
                          e.at("b").get<std::size_t>(), e.value("i", std::uint64_t{0})};
        // The total is not stored but summed again from the events: sizes 40 and 60 give 100.
        // RemoveCached and RemoveReceived subtract these same sizes later.
        room->CacheBytes += event.Bytes;
        room->Cache.push_back(std::move(event));
    }
    for (const Json& o : j.at("own"))
        room->Owners[o.at(0).get<std::int32_t>()] = o.at(1).get<int>();
    if (auto kept = j.find("kept"); kept != j.end())
        room->KeptEvents = kept->get<std::map<std::string, std::uint64_t>>();
    // Rooms kept before matches were: none under way.
    if (auto m = j.find("m"); m != j.end() && !m->is_null()) room->Match = MatchFrom(room->Name, *m);
    room->MatchDecided = j.value("md", false);
    return room;
}

} // namespace

// An empty result with `error` untouched means there was no file to load; with `error` set, a file
// was there but could not be used.
std::optional<RelayArchiveState> RoomArchive::Load(std::string& error) const {
    std::error_code ec;
    if (!std::filesystem::exists(_file, ec)) return std::nullopt;
    std::ifstream in(_file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        // An empty or cut-off file throws here and is reported as unreadable, not taken for an
        // archive without rooms.
        Json j = Json::from_msgpack(bytes);
        if (j.at("version").get<int>() != ArchiveVersion) {
            error = "rooms kept by another version of the relay";
            return std::nullopt;
        }
        RelayArchiveState state;
        // The two times belong to the same moment, so a reader can tell from the wall clock how
        // long ago the shared clock stood at `clock`.
        state.ClockAt = j.at("clock").get<double>();
        state.UnixSecondsAt = j.at("unix").get<double>();
        // All or nothing: one unreadable room throws away the state built so far, including the
        // rooms already read.
        for (const Json& r : j.at("rooms"))
            state.Rooms.push_back(RoomFrom(r));
        return state;
    } catch (const std::exception& e) {
        error = std::string("the kept rooms cannot be read: ") + e.what();
        return std::nullopt;
    }
}

bool RoomArchive::Save(const std::unordered_map<std::string, std::unique_ptr<Room>>& rooms, double clockAt,
                       std::string& error) const {
    Json list = Json::array();
    for (const auto& [name, room] : rooms)
        list.push_back(RoomJson(*room));
    Json j{
        {"version", ArchiveVersion}, {"clock", clockAt}, {"unix", UnixSeconds()}, {"rooms", std::move(list)}};
    std::vector<std::uint8_t> bytes = Json::to_msgpack(j);
    // The suffix goes on the full path, so the temporary file lies in the same directory and the
    // rename stays within one file system.
    std::filesystem::path temp = _file;
    temp += ".tmp";
    {
        // The inner block closes the stream before the rename, so buffered bytes are handed over
        // first. Until then the previous archive is untouched, and a failed write leaves it as it
        // was.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    std::error_code ec;
    // Takes the place of an existing archive. The error_code overload reports failure through `ec`
    // instead of throwing, so the caller gets false and a message.
    std::filesystem::rename(temp, _file, ec);
    if (ec) {
        error = "cannot replace " + _file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace Zolt::Server
