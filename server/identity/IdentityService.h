#pragma once

#include "server/common/Crypto.h"
#include "server/common/Log.h"
#include "server/identity/HashingPool.h"
#include "server/identity/LoginThrottle.h"
#include "server/store/Store.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Zolt::Server {

struct IdentitySettings {
    std::int64_t AccessTokenTtl = 30 * 24 * 3600; ///< seconds
    Crypto::HashCost PasswordCost = Crypto::HashCost::Interactive;
    int FreeFailures = 3;       ///< wrong passwords in a row, from one address for one account, before
                                ///< that address's logins of that account are slowed down
    int MaxFailureDelay = 60;   ///< seconds
    int HashSlots = 0;          ///< password hashes at once; 0: one per core
    std::size_t HashQueue = 64; ///< sign-ins that may wait for a hashing slot (then "busy")
    double HashWaitSeconds = 5; ///< longest wait for a hashing slot (then "busy")
    /// Failed logins (wrong passwords and unknown names, any account) from one address before all
    /// of that address's logins are slowed down; forgotten after `AddressMemory` seconds without one.
    int AddressFreeFailures = 30;
    int AddressMemory = 15 * 60;
};

/// The sign-in provider: accounts with a display name and a password, expiring access tokens.
class IdentityService {
public:
    enum class Error {
        None,
        InvalidName,
        InvalidPassword,
        NameTaken,
        UnknownUser,
        WrongPassword,
        TooManyAttempts,
        InvalidToken,
        ExpiredToken,
        Busy,
    };

    struct Session {
        std::string AccessToken;
        std::string UserId;
        std::string Name;
        std::int64_t ExpiresIn = 0;
    };

    IdentityService(Store& store, Log& log, IdentitySettings settings);
    /// Counts failed log-ins in `shared` (a cluster's), in this process while it is unreachable.
    void UseSharedFailures(std::unique_ptr<FailureCounts> shared) { _throttle.UseShared(std::move(shared)); }

    /// Makes the account and signs it in: one password hash for a whole sign-up.
    /// `from`: the client's address, for the wrong-password throttle of a sign-up sent again.
    Error CreateAccount(const std::string& name, const std::string& password, const std::string& from,
                        Session& session);
    /// `from` is the sender's address: wrong passwords slow down that address's logins of that
    /// account only, so a stranger cannot lock an owner out. On `TooManyAttempts`, `retryAfter`
    /// holds the seconds to wait.
    Error Login(const std::string& name, const std::string& password, const std::string& from,
                Session& session, int& retryAfter);
    Error Logout(const std::string& accessToken);
    /// The account of a live access token (the backend checks every token here).
    Error CheckToken(const std::string& accessToken, AccountRecord& account);
    std::optional<AccountRecord> FindAccount(const std::string& id) { return _store.FindAccountById(id); }

    static const char* MessageOf(Error error);
    static const char* CodeOf(Error error);

private:
    std::string NewUserId();
    void StartSession(const AccountRecord& account, Session& session);

    Store& _store;
    Log& _log;
    IdentitySettings _settings;
    LoginThrottle _throttle;
    HashingPool _hashing;
};

} // namespace Zolt::Server
