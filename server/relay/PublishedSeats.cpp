/*
 * Passes the relay's seat events on to the shared directory, each seat named by player, relay and
 * room.
 */
#include "server/relay/PublishedSeats.h"

namespace Zolt::Server {

void PublishedSeats::SeatHeld(const HeldSeat& seat) {
    // Worked out at each call, so PublishAll hands on the time that remains, not the full term.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(seat.Until - SeatClock::now());
    _seats.Hold(seat.UserId, _relayId, seat.Room, left.count());
}

void PublishedSeats::SeatReclaimed(const HeldSeat& seat) {
    _seats.Release(seat.UserId, _relayId, seat.Room);
}

void PublishedSeats::SeatExpired(const HeldSeat& seat) {
    _seats.Release(seat.UserId, _relayId, seat.Room);
}

void PublishedSeats::PublishAll(const SeatHolds& holds) {
    for (const HeldSeat& seat : holds.All())
        SeatHeld(seat);
}

} // namespace Zolt::Server
