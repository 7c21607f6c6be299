#pragma once

#include "server/directory/SeatDirectory.h"
#include "server/relay/Seats.h"

#include <string>

namespace Zolt::Server {

/// Tells the cluster's directory of every seat this relay holds for a dropped player, so that the
/// player, coming back through any backend, is given this relay.
class PublishedSeats : public SeatObserver {
public:
    PublishedSeats(RedisLink& link, std::string relayId) : _seats(link), _relayId(std::move(relayId)) {}

    void SeatHeld(const HeldSeat& seat) override;
    void SeatReclaimed(const HeldSeat& seat) override;
    void SeatExpired(const HeldSeat& seat) override;
    /// Publishes every seat held now (a relay that comes back with seats it kept over a restart).
    void PublishAll(const SeatHolds& holds);

private:
    SeatDirectory _seats;
    std::string _relayId;
};

} // namespace Zolt::Server
