#include "server/directory/RoomDirectory.h"

#include <cstdlib>

namespace Zolt::Server {

namespace {

// Keys: zolt:relays (sorted set: relay id by last heartbeat), zolt:relay:ID (hash: addr, cap,
// load, given, rooms), zolt:relay:ID:rooms (set), zolt:open (sorted set: open room names by
// creation), zolt:kept (sorted set: open rooms whose free seats are all kept, by the first lapse),
// zolt:room:NAME (hash: relay, max, occ, open, created), zolt:room:NAME:pending (hash: user id by
// the time its kept seat lapses), zolt:seeking:USER (the room of the seat kept for a searcher),
// zolt:makers (sorted set: searchers who found no room and are making one, by when),
// zolt:awaits:USER (until when a searcher waits for a maker's room, and the maker) and
// zolt:awaited:MAKER (that searcher); the held
// seats of SeatDirectory go with their relay.

// Takes relays out with their rooms and the seats they held; answers the rooms. ARGV: "silent" and
// the oldest live heartbeat (every relay silent since), or "one" and a relay id.
const char* const DropScript = R"(
local ids = {ARGV[2]}
if ARGV[1] == 'silent' then ids = redis.call('ZRANGEBYSCORE', 'zolt:relays', '-inf', '(' .. ARGV[2]) end
local ended = {}
for _, id in ipairs(ids) do
  for _, name in ipairs(redis.call('SMEMBERS', 'zolt:relay:' .. id .. ':rooms')) do
    redis.call('DEL', 'zolt:room:' .. name, 'zolt:room:' .. name .. ':pending')
    redis.call('ZREM', 'zolt:open', name)
    redis.call('ZREM', 'zolt:kept', name)
    table.insert(ended, name)
  end
  for _, user in ipairs(redis.call('SMEMBERS', 'zolt:relay:' .. id .. ':seats')) do
    local seat = redis.call('GET', 'zolt:seat:' .. user)
    if seat and string.sub(seat, 1, string.len(id) + 1) == id .. '\n' then redis.call('DEL', 'zolt:seat:' .. user) end
  end
  redis.call('DEL', 'zolt:relay:' .. id .. ':rooms', 'zolt:relay:' .. id .. ':seats', 'zolt:relay:' .. id)
  redis.call('ZREM', 'zolt:relays', id)
end
return ended
)";

// ARGV: oldest live heartbeat.
const char* const AssignScript = R"(
local best, bestFree = nil, 0
for _, id in ipairs(redis.call('ZRANGEBYSCORE', 'zolt:relays', ARGV[1], '+inf')) do
  local r = redis.call('HMGET', 'zolt:relay:' .. id, 'cap', 'load', 'given')
  local free = (tonumber(r[1]) or 0) - (tonumber(r[2]) or 0) - (tonumber(r[3]) or 0)
  if free > bestFree then best, bestFree = id, free end
end
if not best then return false end
redis.call('HINCRBY', 'zolt:relay:' .. best, 'given', 1)
local r = redis.call('HMGET', 'zolt:relay:' .. best, 'addr', 'cap', 'load', 'rooms')
return {best, r[1] or '', r[2] or '0', r[3] or '0', r[4] or '0'}
)";

// ARGV: user, now, oldest live heartbeat, how long a seat is kept, how many rooms to look at, how
// long a maker may take. Answers a seat, {'wait'} or false (nothing: the searcher makes a room).
// A room whose free seats are all kept for others leaves zolt:open for zolt:kept (by the time its
// first kept seat lapses), so that the rooms a searcher looks at are the ones it may get; it is
// open again once that seat lapses.
const char* const ReserveScript = R"(
local now = tonumber(ARGV[2])
local seeking = 'zolt:seeking:' .. ARGV[1]
local function keep(name, relay)
  redis.call('HSET', 'zolt:room:' .. name .. ':pending', ARGV[1], now + tonumber(ARGV[4]))
  redis.call('PEXPIRE', 'zolt:room:' .. name .. ':pending', ARGV[4])
  redis.call('SET', seeking, name, 'PX', ARGV[4])
  return {name, relay, redis.call('HGET', 'zolt:relay:' .. relay, 'addr') or ''}
end
-- Asking again: the seat already kept, if it still is.
local before = redis.call('GET', seeking)
if before then
  local r = redis.call('HMGET', 'zolt:room:' .. before, 'relay', 'open')
  local till = redis.call('HGET', 'zolt:room:' .. before .. ':pending', ARGV[1])
  local beat = r[1] and redis.call('ZSCORE', 'zolt:relays', r[1])
  if r[2] == '1' and till and tonumber(till) >= now and beat and tonumber(beat) >= tonumber(ARGV[3]) then
    return keep(before, r[1])
  end
end
local awaited = redis.call('GET', 'zolt:awaits:' .. ARGV[1])
if awaited and tonumber(string.match(awaited, '^%d+')) >= now then return {'wait'} end
for _, name in ipairs(redis.call('ZRANGEBYSCORE', 'zolt:kept', '-inf', now)) do
  redis.call('ZREM', 'zolt:kept', name)
  local r = redis.call('HMGET', 'zolt:room:' .. name, 'open', 'created')
  if r[1] == '1' then redis.call('ZADD', 'zolt:open', 'NX', r[2] or now, name) end
end
for _, name in ipairs(redis.call('ZRANGE', 'zolt:open', 0, tonumber(ARGV[5]) - 1)) do
  local key = 'zolt:room:' .. name
  local r = redis.call('HMGET', key, 'relay', 'max', 'occ', 'open')
  if not r[1] then
    redis.call('ZREM', 'zolt:open', name)
  else
    local beat = redis.call('ZSCORE', 'zolt:relays', r[1])
    if beat and tonumber(beat) >= tonumber(ARGV[3]) and r[4] == '1' then
      local pkey = key .. ':pending'
      local kept, mine, lapse = 0, false, now + tonumber(ARGV[4])
      local p = redis.call('HGETALL', pkey)
      for i = 1, #p, 2 do
        local till = tonumber(p[i + 1])
        if till < now then redis.call('HDEL', pkey, p[i])
        elseif p[i] == ARGV[1] then mine = true
        else kept = kept + 1; lapse = math.min(lapse, till) end
      end
      local free = tonumber(r[2]) - tonumber(r[3]) - kept
      if mine or free > 0 then
        if not mine and free == 1 then
          redis.call('ZREM', 'zolt:open', name)
          redis.call('ZADD', 'zolt:kept', lapse, name)
        end
        return keep(name, r[1])
      end
      redis.call('ZREM', 'zolt:open', name)
      redis.call('ZADD', 'zolt:kept', lapse, name)
    end
  end
end
-- No room: wait for the room of a searcher who found none a moment ago, or make one.
redis.call('ZREMRANGEBYSCORE', 'zolt:makers', '-inf', '(' .. (now - tonumber(ARGV[6])))
for _, maker in ipairs(redis.call('ZRANGE', 'zolt:makers', 0, 1)) do
  if maker ~= ARGV[1] then
    redis.call('ZREM', 'zolt:makers', maker)
    redis.call('SET', 'zolt:awaits:' .. ARGV[1], string.format('%d ', now + tonumber(ARGV[6])) .. maker, 'PX', ARGV[6])
    redis.call('SET', 'zolt:awaited:' .. maker, ARGV[1], 'PX', ARGV[6])
    return {'wait'}
  end
end
redis.call('ZADD', 'zolt:makers', now, ARGV[1])
return false
)";

// KEYS: the bucket. ARGV: rate, burst, now.
const char* const BucketScript = R"(
local b = redis.call('HMGET', KEYS[1], 't', 'at')
local rate, burst, now = tonumber(ARGV[1]), tonumber(ARGV[2]), tonumber(ARGV[3])
local tokens = tonumber(b[1]) or burst
local at = tonumber(b[2]) or now
tokens = math.min(burst, tokens + math.max(0, now - at) / 1000 * rate)
local ok = 0
if tokens >= 1 then tokens = tokens - 1; ok = 1 end
redis.call('HSET', KEYS[1], 't', tostring(tokens), 'at', tostring(now))
redis.call('PEXPIRE', KEYS[1], 60000)
return ok
)";

// ARGV: relay, room, max, occupied, open (1/0), created, maker (or ''), how long a seat is kept.
const char* const PublishScript = R"(
local key = 'zolt:room:' .. ARGV[2]
local open = ARGV[5] == '1' and tonumber(ARGV[4]) < tonumber(ARGV[3])
redis.call('HSET', key, 'relay', ARGV[1], 'max', ARGV[3], 'occ', ARGV[4], 'open', ARGV[5], 'created', ARGV[6])
redis.call('SADD', 'zolt:relay:' .. ARGV[1] .. ':rooms', ARGV[2])
if open then
  if not redis.call('ZSCORE', 'zolt:kept', ARGV[2]) then redis.call('ZADD', 'zolt:open', 'NX', ARGV[6], ARGV[2]) end
else
  redis.call('ZREM', 'zolt:open', ARGV[2])
  redis.call('ZREM', 'zolt:kept', ARGV[2])
end
if ARGV[7] ~= '' then
  -- A room just made: the searcher waiting for it gets its seat kept.
  redis.call('ZREM', 'zolt:makers', ARGV[7])
  local waiting = redis.call('GET', 'zolt:awaited:' .. ARGV[7])
  if waiting then
    redis.call('DEL', 'zolt:awaited:' .. ARGV[7])
    -- Only for a searcher still waiting (one that gave up has made a room of its own).
    local awaits = redis.call('GET', 'zolt:awaits:' .. waiting)
    local still = awaits and tonumber(string.match(awaits, '^%d+')) >= tonumber(ARGV[6])
    redis.call('DEL', 'zolt:awaits:' .. waiting)
    if open and still then
      local till = tonumber(ARGV[6]) + tonumber(ARGV[8])
      redis.call('HSET', key .. ':pending', waiting, till)
      redis.call('PEXPIRE', key .. ':pending', ARGV[8])
      redis.call('SET', 'zolt:seeking:' .. waiting, ARGV[2], 'PX', ARGV[8])
      if tonumber(ARGV[4]) + 1 >= tonumber(ARGV[3]) then
        redis.call('ZREM', 'zolt:open', ARGV[2])
        redis.call('ZADD', 'zolt:kept', till, ARGV[2])
      end
    end
  end
end
return 1
)";

// KEYS: the searcher's wait. ARGV: the searcher.
const char* const StopWaitingScript = R"(
local awaits = redis.call('GET', KEYS[1])
if not awaits then return 0 end
redis.call('DEL', KEYS[1])
local maker = string.match(awaits, ' (.*)$')
if maker and redis.call('GET', 'zolt:awaited:' .. maker) == ARGV[1] then redis.call('DEL', 'zolt:awaited:' .. maker) end
return 1
)";

// ARGV: relay, room.
const char* const RemoveScript = R"(
redis.call('ZREM', 'zolt:open', ARGV[2])
redis.call('ZREM', 'zolt:kept', ARGV[2])
redis.call('DEL', 'zolt:room:' .. ARGV[2], 'zolt:room:' .. ARGV[2] .. ':pending')
redis.call('SREM', 'zolt:relay:' .. ARGV[1] .. ':rooms', ARGV[2])
return 1
)";

int ToInt(const RedisReply& r) {
    if (r.Type == RedisReply::Kind::Integer) return static_cast<int>(r.Integer);
    return std::atoi(r.Text.c_str());
}

} // namespace

RoomDirectory::RoomDirectory(const std::string& url) : _link(url) {}

std::optional<std::vector<std::string>> RoomDirectory::Heartbeat(const RelayEntry& relay,
                                                                 std::int64_t nowMs) {
    std::string key = "zolt:relay:" + relay.Id;
    auto set =
        _link.Command({"HSET", key, "addr", relay.Address, "cap", std::to_string(relay.Capacity), "load",
                       std::to_string(relay.Load), "given", "0", "rooms", std::to_string(relay.Rooms)});
    if (!set || set->Type == RedisReply::Kind::Error) return std::nullopt;
    _link.Command({"ZADD", "zolt:relays", std::to_string(nowMs), relay.Id});
    auto ended = _link.Script(DropScript, {}, {"silent", std::to_string(nowMs - DeadAfterMs)});
    std::vector<std::string> rooms;
    if (ended && ended->Type == RedisReply::Kind::Array)
        for (const auto& item : ended->Items)
            rooms.push_back(item.Text);
    return rooms;
}

void RoomDirectory::Unregister(const std::string& relayId) {
    _link.Script(DropScript, {}, {"one", relayId});
}

std::optional<RelayEntry> RoomDirectory::AssignRelay(std::int64_t nowMs) {
    auto r = _link.Script(AssignScript, {}, {std::to_string(nowMs - DeadAfterMs)});
    if (!r || r->Type != RedisReply::Kind::Array || r->Items.size() != 5) return std::nullopt;
    return RelayEntry{r->Items[0].Text, r->Items[1].Text, ToInt(r->Items[2]), ToInt(r->Items[3]),
                      ToInt(r->Items[4])};
}

std::vector<RelayEntry> RoomDirectory::LiveRelays(std::int64_t nowMs) {
    std::vector<RelayEntry> out;
    auto ids = _link.Command({"ZRANGEBYSCORE", "zolt:relays", std::to_string(nowMs - DeadAfterMs), "+inf"});
    if (!ids || ids->Type != RedisReply::Kind::Array) return out;
    for (const auto& id : ids->Items) {
        auto r = _link.Command({"HMGET", "zolt:relay:" + id.Text, "addr", "cap", "load", "rooms"});
        if (!r || r->Type != RedisReply::Kind::Array || r->Items.size() != 4) continue;
        out.push_back(RelayEntry{id.Text, r->Items[0].Text, ToInt(r->Items[1]), ToInt(r->Items[2]),
                                 ToInt(r->Items[3])});
    }
    return out;
}

void RoomDirectory::PublishRoom(const std::string& relayId, const std::string& room, int maxPlayers,
                                int occupied, bool open, std::int64_t createdMs, const std::string& maker) {
    _link.Script(PublishScript, {},
                 {relayId, room, std::to_string(maxPlayers), std::to_string(occupied), open ? "1" : "0",
                  std::to_string(createdMs), maker, std::to_string(SeatHeldMs)});
}

void RoomDirectory::RemoveRoom(const std::string& relayId, const std::string& room) {
    _link.Script(RemoveScript, {}, {relayId, room});
}

RoomDirectory::Search RoomDirectory::SearchRandom(const std::string& userId, std::int64_t nowMs) {
    auto r = _link.Script(ReserveScript, {},
                          {userId, std::to_string(nowMs), std::to_string(nowMs - DeadAfterMs),
                           std::to_string(SeatHeldMs), "64", std::to_string(MakerWaitMs)});
    Search search;
    if (!r || r->Type == RedisReply::Kind::Error) return search;
    if (r->Type == RedisReply::Kind::Array && r->Items.size() == 3) {
        search.Found = Search::Outcome::Seat;
        search.Seat = SeatReservation{r->Items[0].Text, r->Items[1].Text, r->Items[2].Text};
    } else {
        search.Found = r->Type == RedisReply::Kind::Array ? Search::Outcome::Wait : Search::Outcome::Nothing;
    }
    return search;
}

void RoomDirectory::StopWaiting(const std::string& userId) {
    _link.Script(StopWaitingScript, {"zolt:awaits:" + userId}, {userId});
}

std::optional<SeatReservation> RoomDirectory::ReserveRandom(const std::string& userId, std::int64_t nowMs) {
    auto search = SearchRandom(userId, nowMs);
    if (search.Found != Search::Outcome::Seat) return std::nullopt;
    return search.Seat;
}

std::optional<RelayEntry> RoomDirectory::RelayOfRoom(const std::string& room, std::int64_t nowMs) {
    auto relay = _link.Command({"HGET", "zolt:room:" + room, "relay"});
    if (!relay || relay->Type != RedisReply::Kind::Text) return std::nullopt;
    auto beat = _link.Command({"ZSCORE", "zolt:relays", relay->Text});
    if (!beat || beat->Type != RedisReply::Kind::Text || std::atoll(beat->Text.c_str()) < nowMs - DeadAfterMs)
        return std::nullopt;
    auto address = _link.Command({"HGET", "zolt:relay:" + relay->Text, "addr"});
    if (!address || address->Type != RedisReply::Kind::Text) return std::nullopt;
    return RelayEntry{relay->Text, address->Text, 0, 0, 0};
}

void RoomDirectory::SeatTaken(const std::string& room, const std::string& userId) {
    _link.Command({"HDEL", "zolt:room:" + room + ":pending", userId});
}

std::optional<bool> RoomDirectory::Allow(const std::string& key, double rate, double burst,
                                         std::int64_t nowMs) {
    auto r = _link.Script(BucketScript, {"zolt:rate:" + key},
                          {std::to_string(rate), std::to_string(burst), std::to_string(nowMs)});
    if (!r || r->Type != RedisReply::Kind::Integer) return std::nullopt;
    return r->Integer == 1;
}

} // namespace Zolt::Server
