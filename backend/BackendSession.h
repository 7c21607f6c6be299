#pragma once

#include "core/MonoSingleton.h"
#include "net/client/BackendClient.h"

#include <functional>
#include <memory>

namespace Quarnix::Social {

/// The backend client of the signed-in player, for the services that act for that player
/// (leaderboards, achievements, user data). The sign-in installs its client here once it has
/// logged in and installs nothing (or an empty one) at log-out; while a client is installed its
/// answers are dispatched once per frame, on the main thread.
class BackendSession : public Core::MonoSingleton<BackendSession> {
public:
    static void Install(std::shared_ptr<Zolt::Online::BackendClient> client);
    /// The installed client (nullptr when there is none).
    static std::shared_ptr<Zolt::Online::BackendClient> Client();
    /// A client is installed and logged in.
    static bool IsSignedIn();

protected:
    void Update() override;

private:
    std::shared_ptr<Zolt::Online::BackendClient> _client;
};

} // namespace Quarnix::Social
