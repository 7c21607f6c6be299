/*
 * Answers who is in a room, who controls a view and how full it is by scanning the actor map, and
 * trims the event cache while keeping its byte total in step. Nothing here sends or locks; the
 * queries change nothing.
 */
#include "server/relay/Room.h"

#include <algorithm>

namespace Zolt::Server {

RoomActor* Room::FindActor(int number) {
    auto it = Actors.find(number);
    return it == Actors.end() ? nullptr : &it->second;
}

RoomActor* Room::FindByUser(const std::string& userId) {
    for (auto& [number, actor] : Actors)
        if (actor.UserId == userId) return &actor;
    return nullptr;
}

std::size_t Room::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(Actors.begin(), Actors.end(), [](const auto& entry) { return entry.second.Active(); }));
}

// Actors {A, B} with expected users {A, C} give 3 for a newcomer D, since A is already inside and
// C's place is held; asked for C itself the answer is 2.
std::size_t Room::Occupied(const std::string& userId) const {
    std::size_t taken = Actors.size();
    for (const std::string& expected : Options.ExpectedUsers) {
        if (expected == userId) continue;
        bool inside = std::any_of(Actors.begin(), Actors.end(),
                                  [&](const auto& entry) { return entry.second.UserId == expected; });
        if (!inside) ++taken;
    }
    return taken;
}

int Room::FirstActive() const {
    // The map is ordered by actor number, so the first active hit is the lowest.
    for (const auto& [number, actor] : Actors)
        if (actor.Active()) return number;
    return 0;
}

int Room::ControllerOf(std::int32_t view) const {
    auto it = Owners.find(view);
    if (it != Owners.end()) {
        auto actor = Actors.find(it->second);
        // An inactive owner's entry stays in Owners, so it controls the view again once active
        // under the same number.
        if (actor != Actors.end() && actor->second.Active()) return it->second;
    }
    return Master;
}

void Room::RemoveCached(std::uint8_t code, const nlohmann::json& content) {
    std::erase_if(Cache, [&](const CachedEvent& e) {
        // A numbered event leaves only by its receipt: another one with the same content may not
        // have reached its receiver yet.
        bool match = e.Number == 0 && e.Code == code && (content.is_null() || e.Content == content);
        if (match) CacheBytes -= e.Bytes;
        return match;
    });
}

void Room::RemoveReceived(int sender, std::uint64_t upTo) {
    // With `upTo` 7, the sender's events 5 and 7 go while 8 and its unnumbered ones stay.
    std::erase_if(Cache, [&](const CachedEvent& e) {
        bool match = e.Sender == sender && e.Number != 0 && e.Number <= upTo;
        if (match) CacheBytes -= e.Bytes;
        return match;
    });
}

} // namespace Zolt::Server
