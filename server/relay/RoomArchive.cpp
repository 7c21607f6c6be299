#include "server/relay/RoomArchive.h"

#include "net/wire/Requests.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Zolt::Server {

namespace {

using Json = nlohmann::json;

constexpr int ArchiveVersion = 1;

double UnixSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

Json RoomJson(const Room& room) {
    Json actors = Json::array();
    for (const auto& [number, actor] : room.Actors)
        actors.push_back({{"a", number}, {"u", actor.UserId}});
    Json cache = Json::array();
    for (const CachedEvent& e : room.Cache) {
        Json event{{"s", e.Sender}, {"c", e.Code}, {"d", e.Content}, {"b", e.Bytes}};
        if (e.Number != 0) event["i"] = e.Number;
        cache.push_back(std::move(event));
    }
    Json owners = Json::array();
    for (const auto& [view, actor] : room.Owners)
        owners.push_back({view, actor});
    return {{"n", room.Name},         {"serial", room.Serial}, {"o", Wire::RoomOptionsJson(room.Options)},
            {"next", room.NextActor}, {"master", room.Master}, {"actors", actors},
            {"p", room.Properties},   {"cache", cache},        {"own", owners},
            {"kept", room.KeptEvents}};
}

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
        room->CacheBytes += event.Bytes;
        room->Cache.push_back(std::move(event));
    }
    for (const Json& o : j.at("own"))
        room->Owners[o.at(0).get<std::int32_t>()] = o.at(1).get<int>();
    if (auto kept = j.find("kept"); kept != j.end())
        room->KeptEvents = kept->get<std::map<std::string, std::uint64_t>>();
    return room;
}

} // namespace

std::optional<RelayArchiveState> RoomArchive::Load(std::string& error) const {
    std::error_code ec;
    if (!std::filesystem::exists(_file, ec)) return std::nullopt;
    std::ifstream in(_file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        Json j = Json::from_msgpack(bytes);
        if (j.at("version").get<int>() != ArchiveVersion) {
            error = "rooms kept by another version of the relay";
            return std::nullopt;
        }
        RelayArchiveState state;
        state.ClockAt = j.at("clock").get<double>();
        state.UnixSecondsAt = j.at("unix").get<double>();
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
    std::filesystem::path temp = _file;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, _file, ec);
    if (ec) {
        error = "cannot replace " + _file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace Zolt::Server
