#pragma once

#include "net/client/BackendClient.h"
#include "net/client/IdentityClient.h"
#include "net/client/RelayClient.h"

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace ZoltTest {

/// Runs the clients' dispatch until `done` holds or `limit` has passed, waiting on their sockets
/// in between (never sleeping). Answers whether `done` held.
class Pump {
public:
    Pump(std::initializer_list<Zolt::Online::RelayClient*> relays = {},
         std::initializer_list<Zolt::Online::BackendClient*> backends = {},
         std::initializer_list<Zolt::Online::IdentityClient*> identities = {})
        : _relays(relays), _backends(backends), _identities(identities) {}

    bool Until(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));
    /// Services for `span` (to see that something does NOT arrive), waiting on the sockets.
    void For(std::chrono::milliseconds span);

private:
    void Once(int waitMs);
    std::vector<Zolt::Online::RelayClient*> _relays;
    std::vector<Zolt::Online::BackendClient*> _backends;
    std::vector<Zolt::Online::IdentityClient*> _identities;
};

/// One signed-in player of a test: an account at the sign-in provider, a backend session, a
/// realtime token, and a relay client connected with it.
struct OnlinePlayer {
    explicit OnlinePlayer(const Zolt::Online::ServiceSettings& settings)
        : Settings(settings), Identity(settings), Backend(settings) {}

    Zolt::Online::ServiceSettings Settings;
    Zolt::Online::IdentityClient Identity;
    Zolt::Online::BackendClient Backend;
    Zolt::Online::RelayClient Relay;
    std::string AccessToken;
    std::string IdentityId;
    std::string PlayerId;
    std::string RealtimeToken;
    std::string RelayAddress;  ///< "host:port" the backend assigned with the token, empty: the settings'
    bool NewlyCreated = false; ///< what the first backend login answered

    /// Creates the account `name` (password "secret-" + name), logs in at both services and gets
    /// the realtime token. Throws when a step fails.
    void SignUp(const std::string& name);
    /// Connects the relay client and waits until the relay accepted it. False when it did not.
    bool ConnectRelay();
    Zolt::Online::RelaySettings RelaySettings() const;
};

} // namespace ZoltTest
