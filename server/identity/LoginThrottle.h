#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace Zolt::Server {

/// A table of failed log-ins by key, kept in this process or shared by every process of a
/// cluster. A key's failures are forgotten `memoryMs` after its last one. Times are Unix
/// milliseconds, so that processes on different machines agree on them.
class FailureCounts {
public:
    virtual ~FailureCounts() = default;
    /// Until when `key` is locked (0: not locked); none when the table cannot be reached.
    virtual std::optional<std::int64_t> LockedUntil(const std::string& key, std::int64_t nowMs) = 0;
    /// Counts one failure of `key` and locks it for `delaySeconds(count)`; answers the count,
    /// none when the table cannot be reached.
    virtual std::optional<int> Fail(const std::string& key, int freeFailures, int maxDelaySeconds,
                                    std::int64_t memoryMs, std::int64_t nowMs) = 0;
    virtual void Clear(const std::string& key) = 0;
};

/// Seconds of slow-down after `count` failures of which `free` go unpunished: 1, 2, 4, … capped.
int FailureDelay(int count, int free, int maxDelaySeconds);

/// The failures counted by this process alone.
class LocalFailureCounts : public FailureCounts {
public:
    std::optional<std::int64_t> LockedUntil(const std::string& key, std::int64_t nowMs) override;
    std::optional<int> Fail(const std::string& key, int freeFailures, int maxDelaySeconds,
                            std::int64_t memoryMs, std::int64_t nowMs) override;
    void Clear(const std::string& key) override;

private:
    struct Entry {
        int Count = 0;
        std::int64_t LockedUntil = 0;
        std::int64_t ForgetAt = 0;
    };
    std::mutex _mutex;
    std::unordered_map<std::string, Entry> _entries;
};

struct LoginThrottleSettings {
    int FreeFailures = 3;         ///< wrong passwords from one address for one account, unpunished
    int AddressFreeFailures = 30; ///< failed logins from one address for any names, unpunished
    int MaxDelaySeconds = 60;
    std::int64_t MemoryMs = 900000; ///< failures forgotten this long after the last one
};

/// The slow-down of guessed log-ins: wrong passwords slow down one address's logins of one
/// account (so a stranger cannot lock an owner out), and failures for any names slow down all of
/// one address's logins. Counted in the shared table when there is one (a cluster's identity
/// processes then give a guesser one allowance together), in this process while it is unreachable.
class LoginThrottle {
public:
    explicit LoginThrottle(LoginThrottleSettings settings) : _settings(settings) {}
    void UseShared(std::unique_ptr<FailureCounts> shared) { _shared = std::move(shared); }

    /// Seconds `from` must still wait before a login of `accountId` (empty: an unknown name).
    int WaitFor(const std::string& from, const std::string& accountId, std::int64_t nowMs);
    /// Counts a failed login of `from` (of `accountId` too unless empty); answers the account's
    /// failures in a row from that address.
    int CountFailure(const std::string& from, const std::string& accountId, std::int64_t nowMs);
    void Succeeded(const std::string& from, const std::string& accountId);

private:
    std::optional<std::int64_t> LockedUntil(const std::string& key, std::int64_t nowMs);
    int Fail(const std::string& key, int freeFailures, std::int64_t nowMs);

    LoginThrottleSettings _settings;
    LocalFailureCounts _local;
    std::unique_ptr<FailureCounts> _shared;
};

} // namespace Zolt::Server
