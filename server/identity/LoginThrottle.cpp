/*
 * Slows repeated failed log-ins by counting them per key and turning each count into a lock time.
 * CountFailure records a failure, WaitFor reads the locks before a login, and Succeeded clears the
 * account's count. The shared table is asked first, and the process's own mutex-guarded table
 * steps in when that gives no answer.
 */
#include "server/identity/LoginThrottle.h"

#include <algorithm>
#include <vector>

namespace Zolt::Server {

int FailureDelay(int count, int free, int maxDelaySeconds) {
    // The failure that reaches `free` is already punished: with free 3 and a cap of 60, counts 2,
    // 3, 4 and 9 give 0, 1, 2 and 60 seconds.
    if (count < free) return 0;
    // Capping the exponent at 10 keeps the shift within an int however high the count climbs.
    return std::min(maxDelaySeconds, 1 << std::min(count - free, 10));
}

std::optional<std::int64_t> LocalFailureCounts::LockedUntil(const std::string& key, std::int64_t nowMs) {
    std::lock_guard lock(_mutex);
    auto it = _entries.find(key);
    if (it == _entries.end()) return 0;
    if (it->second.ForgetAt <= nowMs) {
        _entries.erase(it);
        return 0;
    }
    return it->second.LockedUntil;
}

std::optional<int> LocalFailureCounts::Fail(const std::string& key, int freeFailures, int maxDelaySeconds,
                                            std::int64_t memoryMs, std::int64_t nowMs) {
    std::lock_guard lock(_mutex);
    // Old entries go once the table grows, so that many addresses cannot fill the memory.
    if (_entries.size() > 8192)
        std::erase_if(_entries, [&](const auto& e) { return e.second.ForgetAt <= nowMs; });
    Entry& e = _entries[key];
    // Covers a new entry, whose ForgetAt is 0, and an expired one that the sweep has not removed;
    // both start counting from zero.
    if (e.ForgetAt <= nowMs) e = Entry{};
    ++e.Count;
    e.ForgetAt = nowMs + memoryMs;
    if (int delay = FailureDelay(e.Count, freeFailures, maxDelaySeconds))
        e.LockedUntil = nowMs + delay * 1000LL;
    return e.Count;
}

void LocalFailureCounts::Clear(const std::string& key) {
    std::lock_guard lock(_mutex);
    _entries.erase(key);
}

namespace {

std::string AddressKey(const std::string& from) {
    return "address " + from;
}
std::string PairKey(const std::string& from, const std::string& accountId) {
    return "account " + accountId + " " + from;
}

} // namespace

std::optional<std::int64_t> LoginThrottle::LockedUntil(const std::string& key, std::int64_t nowMs) {
    // An answer of 0 is still an answer, so the local table is read only when the shared one
    // returns none.
    if (_shared)
        if (auto until = _shared->LockedUntil(key, nowMs)) return until;
    return _local.LockedUntil(key, nowMs);
}

int LoginThrottle::Fail(const std::string& key, int freeFailures, std::int64_t nowMs) {
    if (_shared)
        if (auto count =
                _shared->Fail(key, freeFailures, _settings.MaxDelaySeconds, _settings.MemoryMs, nowMs))
            return *count;
    return _local.Fail(key, freeFailures, _settings.MaxDelaySeconds, _settings.MemoryMs, nowMs).value_or(0);
}

int LoginThrottle::WaitFor(const std::string& from, const std::string& accountId, std::int64_t nowMs) {
    std::vector<std::string> keys{AddressKey(from)};
    if (!accountId.empty()) keys.push_back(PairKey(from, accountId));
    std::int64_t until = 0;
    for (const auto& key : keys)
        until = std::max(until, LockedUntil(key, nowMs).value_or(0));
    // Rounds up, so 1 ms left is reported as 1 second and never as 0 while a lock holds.
    return until > nowMs ? static_cast<int>((until - nowMs + 999) / 1000) : 0;
}

int LoginThrottle::CountFailure(const std::string& from, const std::string& accountId, std::int64_t nowMs) {
    // Counted before the account check, so unknown names also use up the address's allowance.
    Fail(AddressKey(from), _settings.AddressFreeFailures, nowMs);
    if (accountId.empty()) return 0;
    return Fail(PairKey(from, accountId), _settings.FreeFailures, nowMs);
}

void LoginThrottle::Succeeded(const std::string& from, const std::string& accountId) {
    const std::string key = PairKey(from, accountId);
    // Both tables are cleared, since failures may have been counted locally during an outage. The
    // address's own count stays.
    if (_shared) _shared->Clear(key);
    _local.Clear(key);
}

} // namespace Zolt::Server
