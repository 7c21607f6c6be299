#pragma once

#include "net/client/HttpWorker.h"
#include "net/client/Result.h"
#include "net/client/ServiceSettings.h"

#include <functional>
#include <string>

namespace Zolt::Online {

struct IdentitySession {
    std::string AccessToken;
    std::string UserId;
    std::string Name;
    long long ExpiresIn = 0;
};

struct IdentityProfile {
    std::string Id;
    std::string Name;
};

/// The sign-in provider's client. Calls return at once; each callback runs later inside
/// `Dispatch()` on the caller's thread.
class IdentityClient {
public:
    template <class T> using Callback = std::function<void(const Result<T>&)>;

    explicit IdentityClient(const ServiceSettings& settings);

    /// Makes the account and answers its session (the new account is signed in).
    void CreateAccount(const std::string& name, const std::string& password, Callback<IdentitySession> done);
    void Login(const std::string& name, const std::string& password, Callback<IdentitySession> done);
    void Logout(const std::string& accessToken, Callback<Done> done);
    /// The graph read "{id}?fields=name".
    void GetName(const std::string& userId, const std::string& accessToken, Callback<IdentityProfile> done);
    /// The address of a user's square picture of `size` pixels (no request is made).
    std::string PictureUrl(const std::string& userId, int size = 128) const;

    int Dispatch() { return _worker.Dispatch(); }
    bool WaitForAnswer(std::chrono::milliseconds timeout) { return _worker.WaitForAnswer(timeout); }
    std::size_t Pending() const { return _worker.Pending(); }

private:
    ServiceSettings _settings;
    HttpWorker _worker;
};

} // namespace Zolt::Online
