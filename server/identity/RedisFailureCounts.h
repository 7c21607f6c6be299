#pragma once

#include "server/directory/RedisLink.h"
#include "server/identity/LoginThrottle.h"

namespace Zolt::Server {

/// The failed log-ins of a whole cluster, in the room directory's Redis (keys zolt:login:KEY, each
/// a hash of its count and lock, expiring with the failures' memory).
class RedisFailureCounts : public FailureCounts {
public:
    explicit RedisFailureCounts(const std::string& url) : _link(url) {}
    std::optional<std::int64_t> LockedUntil(const std::string& key, std::int64_t nowMs) override;
    std::optional<int> Fail(const std::string& key, int freeFailures, int maxDelaySeconds,
                            std::int64_t memoryMs, std::int64_t nowMs) override;
    void Clear(const std::string& key) override;

private:
    RedisLink _link;
};

} // namespace Zolt::Server
