/*
 * Issues and checks realtime tokens without storing them: `Verify` rebuilds the signature from the
 * player id and the expiry text it was given. Both sides build the signed text through `Message`,
 * so changing it invalidates the tokens already issued.
 */
#include "server/common/RealtimeToken.h"

#include "server/common/Crypto.h"

#include <charconv>

namespace Zolt::Server {

namespace {
std::string Message(const std::string& playerId, const std::string& expiry) {
    return "zolt-realtime:" + playerId + ":" + expiry;
}
} // namespace

std::string RealtimeTokens::Issue(const std::string& playerId, std::int64_t expiresAt) const {
    std::string expiry = std::to_string(expiresAt);
    return expiry + "." + Crypto::Sign(_key, Message(playerId, expiry));
}

RealtimeTokens::Check RealtimeTokens::Verify(const std::string& playerId, const std::string& token,
                                             std::int64_t now) const {
    auto dot = token.find('.');
    // 20 characters hold any 64-bit number, sign included.
    if (dot == std::string::npos || dot == 0 || dot > 20) return Check::Invalid;
    std::string expiry = token.substr(0, dot);
    std::int64_t expiresAt = 0;
    auto [end, error] = std::from_chars(expiry.data(), expiry.data() + expiry.size(), expiresAt);
    if (error != std::errc() || end != expiry.data() + expiry.size()) return Check::Invalid;
    // Checked before the expiry, so `Expired` is only reported for a correctly signed token.
    if (!Crypto::ConstantTimeEquals(token.substr(dot + 1), Crypto::Sign(_key, Message(playerId, expiry))))
        return Check::Invalid;
    // The expiry second itself is too late: 1000 is valid at 999 and expired at 1000.
    return expiresAt <= now ? Check::Expired : Check::Valid;
}

} // namespace Zolt::Server
