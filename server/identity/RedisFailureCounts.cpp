/*
 * Keeps the failure counts in Redis, one hash per key with its count `n` and lock time `until`.
 * Fail updates both through a script, LockedUntil reads the lock back, and Clear deletes the hash.
 * An unusable reply becomes an empty optional, which makes LoginThrottle use its local table.
 */
#include "server/identity/RedisFailureCounts.h"

#include <cstdlib>

namespace Zolt::Server {

namespace {

std::string KeyOf(const std::string& key) {
    return "zolt:login:" + key;
}

// KEYS: the entry. ARGV: free failures, longest delay (s), memory (ms), now (ms). The same
// doubling as FailureDelay.
const char* const FailScript = R"(
local count = redis.call('HINCRBY', KEYS[1], 'n', 1)
local free, max, now = tonumber(ARGV[1]), tonumber(ARGV[2]), tonumber(ARGV[4])
if count >= free then
  local delay = math.min(max, 2 ^ math.min(count - free, 10))
  redis.call('HSET', KEYS[1], 'until', string.format('%d', now + delay * 1000))
end
redis.call('PEXPIRE', KEYS[1], ARGV[3])
return count
)";

} // namespace

// The time is not needed here, because Redis itself drops the hash once its memory runs out.
std::optional<std::int64_t> RedisFailureCounts::LockedUntil(const std::string& key, std::int64_t) {
    auto r = _link.Command({"HGET", KeyOf(key), "until"});
    if (!r || r->Type == RedisReply::Kind::Error) return std::nullopt;
    // No text means no lock was ever set for this key, which differs from a failed request.
    if (r->Type != RedisReply::Kind::Text) return 0;
    return std::atoll(r->Text.c_str());
}

std::optional<int> RedisFailureCounts::Fail(const std::string& key, int freeFailures, int maxDelaySeconds,
                                            std::int64_t memoryMs, std::int64_t nowMs) {
    // Redis runs a script as one step, so processes failing the same key at once each get their
    // own count.
    auto r = _link.Script(FailScript, {KeyOf(key)},
                          {std::to_string(freeFailures), std::to_string(maxDelaySeconds),
                           std::to_string(memoryMs), std::to_string(nowMs)});
    if (!r || r->Type != RedisReply::Kind::Integer) return std::nullopt;
    return static_cast<int>(r->Integer);
}

void RedisFailureCounts::Clear(const std::string& key) {
    _link.Command({"DEL", KeyOf(key)});
}

} // namespace Zolt::Server
