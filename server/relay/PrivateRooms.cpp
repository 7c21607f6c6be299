// Private rooms: two friends meet by a code that the relay makes and keeps while the room waits.
#include "server/relay/RelayServer.h"

#include "net/wire/RoomCode.h"
#include "server/common/Crypto.h"

#include <enet/enet.h>

namespace Zolt::Server {

namespace {

using Wire::ErrorCode;
using Wire::Op;

std::int64_t NowMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

/// How long the directory keeps a code at most: a room that waits longer loses its code there (the
/// waiting player is rarely away that long; the code still works on the room's own relay).
constexpr std::int64_t SharedCodeMs = 6 * 3600 * 1000;

std::string DrawCode() {
    std::string code;
    for (std::size_t i = 0; i < Wire::RoomCodeLength; ++i)
        code.push_back(Wire::RoomCodeLetters[Crypto::RandomBelow(
            static_cast<std::uint32_t>(Wire::RoomCodeLetters.size()))]);
    return code;
}

} // namespace

// Draws until a code is free in _codes and not refused by the directory. The caller must store the
// result in room.Code, since ReleaseCode finds the entry by it.
std::string RelayServer::MakeCode(const Room& room) {
    for (;;) {
        std::string code = DrawCode();
        if (_codes.count(code)) continue;
        // Only a clear "no" from Claim draws again. No answer at all lets the code stand, known
        // then to this relay alone.
        if (_sharedCodes)
            if (auto claimed = _sharedCodes->Claim(code, CodedRoom{_relayId, room.Name}, SharedCodeMs);
                claimed && !*claimed)
                continue; // another relay's room waits under it
        _codes.emplace(code, room.Name);
        return code;
    }
}

// Does nothing for a room without a code, so it may be called again for the same room, as
// DeleteRoom does after an earlier release.
void RelayServer::ReleaseCode(Room& room) {
    if (room.Code.empty()) return;
    _codes.erase(room.Code);
    if (_sharedCodes) _sharedCodes->Release(room.Code, room.Name);
    room.Code.clear();
    _changed = true;
}

// Looks among this relay's codes first, then in the directory. What leads nowhere, an unreadable
// code included, is counted as a wrong try.
void RelayServer::JoinByCode(Client& client, const Wire::JoinByCode& request) {
    if (!client.RoomName.empty())
        return Fail(client, Op::JoinByCode, ErrorCode::AlreadyInRoom, "Already in a room");
    // If the address cannot be written out, the host stays "?", and such clients share one count.
    char host[64] = "?";
    enet_address_get_host_ip(&client.Peer->address, host, sizeof host);
    std::int64_t now = NowMillis();
    if (_codeTries.Exhausted(client.UserId, host, now))
        return Fail(client, Op::JoinByCode, ErrorCode::LimitExceeded,
                    "Too many wrong codes: wait a few minutes before trying again");
    auto code = Wire::NormaliseRoomCode(request.Code);
    if (code) {
        if (auto it = _codes.find(*code); it != _codes.end())
            if (auto found = _rooms.find(it->second); found != _rooms.end()) {
                Room& room = *found->second;
                if (room.FindByUser(client.UserId))
                    return Fail(client, Op::JoinByCode, ErrorCode::NotAllowed,
                                "That is the code of your own game");
                if (room.Options.IsOpen &&
                    room.Occupied(client.UserId) < static_cast<std::size_t>(room.Options.MaxPlayers)) {
                    // Enter comes first because its JoinedRoom notice carries room.Code. After
                    // that the code is used up.
                    Enter(client, room, false);
                    ReleaseCode(room);
                    return;
                }
                // A closed or full room gives up its code here, and unless the directory leads
                // elsewhere the try counts as wrong.
                ReleaseCode(room);
            }
        // The redirect needs the code's entry and the room's entry to name the same relay, and
        // never this one.
        if (_sharedCodes && _directory)
            if (auto coded = _sharedCodes->Find(*code); coded && coded->RelayId != _relayId)
                if (auto relay = _directory->RelayOfRoom(coded->Room, now);
                    relay && relay->Id == coded->RelayId)
                    return Redirect(client, relay->Address, coded->Room, *code);
    }
    _codeTries.CountWrong(client.UserId, host, now);
    _log.Info("relay", "player " + client.UserId + " tried a code that leads to no waiting room");
    Fail(client, Op::JoinByCode, ErrorCode::GameDoesNotExist, "No game waits under that code");
}

} // namespace Zolt::Server
