#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Zolt::Server {

using SeatClock = std::chrono::steady_clock;

/// A player's seat in a room, held while the player's link is silent: the actor number, and with
/// it the player's place in the room (its properties and the room's cached events stay with the
/// room, which lives while any of its seats is held).
struct HeldSeat {
    std::string Room;
    int Actor = 0;
    std::string UserId;
    SeatClock::time_point Since; ///< when the link went silent
    SeatClock::time_point Until; ///< when the seat is given up unless the player is back
};

/// Told of every change of a held seat. The relay tells its observers in the order they were
/// added; an observer must not add or end holds from inside a call.
class SeatObserver {
public:
    virtual ~SeatObserver() = default;
    /// The player's link went silent; its seat is kept until `seat.Until`.
    virtual void SeatHeld(const HeldSeat& seat) { (void)seat; }
    /// The player came back to its seat within its life.
    virtual void SeatReclaimed(const HeldSeat& seat) { (void)seat; }
    /// The seat stayed empty for its whole life: the player is out of the room for good.
    virtual void SeatExpired(const HeldSeat& seat) { (void)seat; }
};

/// The seats of players whose link went silent, each kept for the seat time-to-live (or a room's
/// own longer one) so that the player can come back to the same seat. Knows nothing of the
/// transport: the relay says when a link went silent, when its player came back and when a room
/// went away, and asks once in a while which seats ran out.
class SeatHolds {
public:
    explicit SeatHolds(std::chrono::milliseconds ttl) : _ttl(ttl) {}

    /// How long a seat is kept at least.
    std::chrono::milliseconds Ttl() const { return _ttl; }
    /// The life of a seat in a room that asked for `roomTtl` of its own: the longer one.
    std::chrono::milliseconds TtlFor(std::chrono::milliseconds roomTtl) const {
        return std::max(_ttl, roomTtl);
    }

    /// The link of `actor` in `room` went silent at `now`: its seat is kept for `ttl`.
    const HeldSeat& Hold(const std::string& room, int actor, const std::string& userId,
                         SeatClock::time_point now, std::chrono::milliseconds ttl);
    /// The player is back in its seat; false when the seat was not held.
    bool Reclaim(const std::string& room, int actor);
    /// The room went away: its holds end without expiring (nobody is told).
    void ForgetRoom(const std::string& room);
    /// Ends every hold whose life is over at `now`, earliest end first, tells the observers and
    /// answers the seats that expired.
    std::vector<HeldSeat> Expire(SeatClock::time_point now);

    const HeldSeat* Find(const std::string& room, int actor) const;
    bool AnyIn(const std::string& room) const;
    std::size_t Count() const { return _held.size(); }
    /// Every seat held now (for a store that keeps them over a restart).
    std::vector<HeldSeat> All() const;

    /// `observer` must outlive the holds or be removed first.
    void AddObserver(SeatObserver& observer) { _observers.push_back(&observer); }
    void RemoveObserver(SeatObserver& observer);

private:
    using Key = std::pair<std::string, int>;

    std::chrono::milliseconds _ttl;
    std::map<Key, HeldSeat> _held;
    std::vector<SeatObserver*> _observers;
};

} // namespace Zolt::Server
