/*
 * Keeps the held seats in one map ordered by room and then actor, and tells the observers when a
 * hold starts, is reclaimed or expires. The map is changed before the observers are called, so
 * they find the new state in it. No clock is read here: the caller passes the time and has to call
 * Expire for seats to run out.
 */
#include "server/relay/Seats.h"

#include <algorithm>
#include <limits>

namespace Zolt::Server {

const HeldSeat& SeatHolds::Hold(const std::string& room, int actor, const std::string& userId,
                                SeatClock::time_point now, std::chrono::milliseconds ttl) {
    // A second hold of the same seat overwrites the first, so its life starts anew. The returned
    // reference is good until this entry is erased, as map nodes do not move.
    HeldSeat& seat = _held[{room, actor}];
    seat = HeldSeat{room, actor, userId, now, now + ttl};
    for (SeatObserver* o : _observers)
        o->SeatHeld(seat);
    return seat;
}

bool SeatHolds::Reclaim(const std::string& room, int actor) {
    auto it = _held.find({room, actor});
    if (it == _held.end()) return false;
    HeldSeat seat = std::move(it->second);
    _held.erase(it);
    for (SeatObserver* o : _observers)
        o->SeatReclaimed(seat);
    return true;
}

void SeatHolds::ForgetRoom(const std::string& room) {
    std::erase_if(_held, [&](const auto& entry) { return entry.first.first == room; });
}

std::vector<HeldSeat> SeatHolds::Expire(SeatClock::time_point now) {
    std::vector<HeldSeat> over;
    for (auto it = _held.begin(); it != _held.end();) {
        if (it->second.Until <= now) {
            over.push_back(std::move(it->second));
            it = _held.erase(it);
        } else {
            ++it;
        }
    }
    // The map was walked in room order, but the seats are due earliest end first.
    std::sort(over.begin(), over.end(),
              [](const HeldSeat& a, const HeldSeat& b) { return a.Until < b.Until; });
    for (const HeldSeat& seat : over)
        for (SeatObserver* o : _observers)
            o->SeatExpired(seat);
    return over;
}

const HeldSeat* SeatHolds::Find(const std::string& room, int actor) const {
    auto it = _held.find({room, actor});
    return it == _held.end() ? nullptr : &it->second;
}

bool SeatHolds::AnyIn(const std::string& room) const {
    // This is the smallest possible key of the room, so looking at the one entry found is enough.
    auto it = _held.lower_bound({room, std::numeric_limits<int>::min()});
    return it != _held.end() && it->first.first == room;
}

std::vector<HeldSeat> SeatHolds::All() const {
    std::vector<HeldSeat> all;
    all.reserve(_held.size());
    for (const auto& [key, seat] : _held)
        all.push_back(seat);
    return all;
}

void SeatHolds::RemoveObserver(SeatObserver& observer) {
    std::erase(_observers, &observer);
}

} // namespace Zolt::Server
