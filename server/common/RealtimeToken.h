#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Zolt::Server {

/// The short-lived token with which the relay accepts a player: "<expiry>.<signature>", the
/// signature an HMAC of the player id and the expiry under the server's key.
class RealtimeTokens {
public:
    enum class Check { Valid, Invalid, Expired };

    explicit RealtimeTokens(std::vector<std::uint8_t> key) : _key(std::move(key)) {}

    std::string Issue(const std::string& playerId, std::int64_t expiresAt) const;
    Check Verify(const std::string& playerId, const std::string& token, std::int64_t now) const;

private:
    std::vector<std::uint8_t> _key;
};

} // namespace Zolt::Server
