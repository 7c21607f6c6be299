#include "server/directory/SeatDirectory.h"

#include <algorithm>

namespace Zolt::Server {

namespace {

std::string SeatKey(const std::string& userId) {
    return "zolt:seat:" + userId;
}

// KEYS: the seat, the relay's seated players. ARGV: relay + "\n" + room, user, ttl.
const char* const HoldScript = R"(
redis.call('SET', KEYS[1], ARGV[1], 'PX', ARGV[3])
redis.call('SADD', KEYS[2], ARGV[2])
return 1
)";

// KEYS: the seat, the relay's seated players. ARGV: relay + "\n" + room, user.
const char* const ReleaseScript = R"(
if redis.call('GET', KEYS[1]) == ARGV[1] then
  redis.call('DEL', KEYS[1])
  redis.call('SREM', KEYS[2], ARGV[2])
end
return 1
)";

// KEYS: the seat. ARGV: oldest live heartbeat. A seat whose relay is not live or whose room is gone
// is void and goes.
const char* const FindScript = R"(
local v = redis.call('GET', KEYS[1])
if not v then return false end
local cut = string.find(v, '\n', 1, true)
if not cut then redis.call('DEL', KEYS[1]); return false end
local relay, room = string.sub(v, 1, cut - 1), string.sub(v, cut + 1)
local beat = redis.call('ZSCORE', 'zolt:relays', relay)
if not beat or tonumber(beat) < tonumber(ARGV[1]) or redis.call('HGET', 'zolt:room:' .. room, 'relay') ~= relay then
  redis.call('DEL', KEYS[1])
  return false
end
return {room, relay, redis.call('HGET', 'zolt:relay:' .. relay, 'addr') or ''}
)";

} // namespace

void SeatDirectory::Hold(const std::string& userId, const std::string& relayId, const std::string& room,
                         std::int64_t ttlMs) {
    _link.Script(HoldScript, {SeatKey(userId), "zolt:relay:" + relayId + ":seats"},
                 {relayId + "\n" + room, userId, std::to_string(std::max<std::int64_t>(1, ttlMs))});
}

void SeatDirectory::Release(const std::string& userId, const std::string& relayId, const std::string& room) {
    _link.Script(ReleaseScript, {SeatKey(userId), "zolt:relay:" + relayId + ":seats"},
                 {relayId + "\n" + room, userId});
}

std::optional<SeatReservation> SeatDirectory::Find(const std::string& userId, std::int64_t nowMs) {
    auto r =
        _link.Script(FindScript, {SeatKey(userId)}, {std::to_string(nowMs - RoomDirectory::DeadAfterMs)});
    if (!r || r->Type != RedisReply::Kind::Array || r->Items.size() != 3 || r->Items[2].Text.empty())
        return std::nullopt;
    return SeatReservation{r->Items[0].Text, r->Items[1].Text, r->Items[2].Text};
}

} // namespace Zolt::Server
