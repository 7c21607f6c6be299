#pragma once

#include "core/MonoSingleton.h"
#include "net/client/BackendClient.h"
#include "net/client/IdentityClient.h"
#include "net/client/ServiceSettings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Zolt::Net {

/// What a sign-in at the provider answered: an error text (empty when none), whether the user
/// gave up, and the session's access token and user id.
struct SignInAnswer {
    std::string Error;
    /// The provider's name of the error ("wrong_password", "name_taken"...; "no_answer" when it
    /// did not answer), for showing it in the user's language.
    std::string ErrorCode;
    bool Cancelled = false;
    std::string AccessToken;
    std::string UserId;
    bool IsLoggedIn() const { return !AccessToken.empty(); }
};

/// The game's clients of the sign-in provider and of the backend, made from the deployment
/// settings, with the provider's session and the relay's sign-in values. Their answers are
/// dispatched once per frame, on the main thread.
class OnlineServices : public Quarnix::Core::MonoSingleton<OnlineServices> {
public:
    /// How long a started local server may take to answer.
    static constexpr float LocalServerWait = 15;

    const Online::ServiceSettings& Settings() const { return _settings; }
    Online::IdentityClient& Identity() { return *_identity; }
    Online::BackendClient& Backend() { return *_backend; }
    /// The backend client as a shared handle, for the services that act for the signed-in player.
    std::shared_ptr<Online::BackendClient> SharedBackend() const { return _backend; }

    /// The provider is ready for sign-ins (`InitializeProvider` completed).
    bool IsInitialized() const { return _initialized; }
    /// A session of the provider is open.
    bool IsLoggedIn() const { return !_accessToken.empty(); }
    const std::string& AccessToken() const { return _accessToken; }
    const std::string& ProviderUserId() const { return _providerUserId; }

    /// Makes the provider ready. When the settings name a loopback server that does not answer,
    /// the zolt-server of this build is started first (data under the user's data folder). A
    /// stored token is checked: a valid one opens the session. `done` runs once, on the main
    /// thread; the provider is still not initialised when it could not be reached.
    void InitializeProvider(const std::string& storedToken, std::function<void()> done);
    enum class AccountMode {
        Existing,          ///< sign in to an account that exists
        Create,            ///< make the account, then sign in
        CreateWhenMissing, ///< sign in, making the account first when there is none of that name
    };
    /// Signs in with a name and a password; the answer opens the session when it carries a token.
    void SignIn(const std::string& name, const std::string& password, AccountMode mode,
                std::function<void(const SignInAnswer&)> done);
    /// Ends the provider session, at the service too, and `storedToken`'s session when it is
    /// another one (a token kept from an earlier run).
    void LogOut(const std::string& storedToken = {});

    /// The relay's sign-in values: the backend player id and the backend's realtime token, and in
    /// a cluster the relay ("host:port") the backend assigned with it (empty: the settings' relay).
    void SetRealtimeAuthentication(std::string userId, std::string token, std::string relay = {});
    const std::string& RealtimeRelay() const { return _realtimeRelay; }
    /// The relay the backend assigned went away: asks for a new token, which names a live relay,
    /// for the next connection (once at a time; nothing when no relay was assigned).
    void RenewRealtimeRelay();
    const std::string& RealtimeUserId() const { return _realtimeUserId; }
    const std::string& RealtimeToken() const { return _realtimeToken; }

protected:
    void Init() override;
    void Update() override;

private:
    void Probe(std::function<void(bool answered)> done);
    void FinishInitialize(const std::string& storedToken);
    void OnLocalServerWait();

    Online::ServiceSettings _settings;
    std::unique_ptr<Online::IdentityClient> _identity;
    std::shared_ptr<Online::BackendClient> _backend;
    bool _initialized = false;
    std::string _accessToken;
    std::string _providerUserId;
    std::string _realtimeUserId;
    std::string _realtimeToken;
    std::string _realtimeRelay;
    bool _renewingRelay = false;
    // A local server being waited for.
    std::function<void()> _initDone;
    std::string _pendingToken;
    float _waitStarted = -1;
    float _nextProbe = 0;
    bool _probing = false;
};

} // namespace Zolt::Net
