#pragma once

#include "server/common/HttpRouter.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

/// Small helpers shared by the server's HTTP services.
namespace Zolt::Server::Http {

inline void SendJson(Response& res, int status, const nlohmann::json& body) {
    res.Status = status;
    res.SetContent(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

/// The bearer token of an "Authorization: Bearer ..." header, else empty.
inline std::string BearerOf(const Request& req) {
    const std::string header = req.Header("Authorization");
    const std::string prefix = "Bearer ";
    if (header.size() > prefix.size() && header.compare(0, prefix.size(), prefix) == 0)
        return header.substr(prefix.size());
    return {};
}

/// The request body as a JSON object, none when it is not one.
inline std::optional<nlohmann::json> JsonBody(const Request& req) {
    auto body = nlohmann::json::parse(req.Body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) return std::nullopt;
    return body;
}

inline std::int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

inline std::int64_t UnixNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

/// Token buckets by key: `rate` requests a second with bursts of `burst`. Keys idle for a minute
/// are forgotten, so the table stays small.
class RateLimiter {
public:
    RateLimiter(double rate, double burst) : _rate(rate), _burst(burst) {}

    /// Counts in a store shared by every process of a cluster instead (it answers none when it
    /// cannot be reached, and this process counts on its own meanwhile).
    using Shared = std::function<std::optional<bool>(const std::string& key, double rate, double burst)>;
    void UseShared(Shared shared) { _shared = std::move(shared); }

    bool Allow(const std::string& key) {
        if (_rate <= 0) return true;
        if (_shared)
            if (auto allowed = _shared(key, _rate, _burst)) return *allowed;
        auto now = std::chrono::steady_clock::now();
        std::lock_guard lock(_mutex);
        if (now - _lastSweep > std::chrono::minutes(1)) {
            for (auto it = _buckets.begin(); it != _buckets.end();)
                it = (now - it->second.At > std::chrono::minutes(1)) ? _buckets.erase(it) : std::next(it);
            _lastSweep = now;
        }
        auto [it, added] = _buckets.try_emplace(key, Bucket{_burst, now});
        Bucket& b = it->second;
        if (!added) {
            double elapsed = std::chrono::duration<double>(now - b.At).count();
            b.Tokens = std::min(_burst, b.Tokens + elapsed * _rate);
            b.At = now;
        }
        if (b.Tokens < 1) return false;
        b.Tokens -= 1;
        return true;
    }

private:
    struct Bucket {
        double Tokens;
        std::chrono::steady_clock::time_point At;
    };
    double _rate;
    double _burst;
    Shared _shared;
    std::mutex _mutex;
    std::unordered_map<std::string, Bucket> _buckets;
    std::chrono::steady_clock::time_point _lastSweep = std::chrono::steady_clock::now();
};

} // namespace Zolt::Server::Http
