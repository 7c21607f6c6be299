/*
 * Creates accounts, checks passwords and issues, checks and ends access tokens, with the accounts
 * and token records kept in the store. A login passes the throttle first, then waits for a hashing
 * slot, and only a verified password leads to StartSession. A sign-up hashes once and starts a
 * session directly, unless the name exists, when it is tried as a login. The throttle and the
 * hashing pool are shared by all calls, so both sign-up and login can answer Busy.
 */
#include "server/identity/IdentityService.h"

#include "server/common/Http.h"
#include "server/common/Text.h"

#include <algorithm>
#include <thread>

namespace Zolt::Server {

namespace {

constexpr std::size_t MinNameLength = 3;
constexpr std::size_t MaxNameLength = 32;
constexpr std::size_t MinPasswordLength = 6;
constexpr std::size_t MaxPasswordLength = 128;

/// A display name: 3 to 32 characters of printable UTF-8, no leading or trailing blank.
bool ValidName(const std::string& name) {
    // A code point takes at most 4 bytes in UTF-8, so 32 characters fit in 128 bytes.
    if (!IsCleanText(name, MaxNameLength * 4)) return false;
    std::size_t letters = CodePoints(name);
    // The count is tested first: front() and back() need a text that is not empty, and at least 3
    // characters ensures that.
    return letters >= MinNameLength && letters <= MaxNameLength && name.front() != ' ' && name.back() != ' ';
}

// The throttle is given its times in milliseconds, so 900 seconds of memory become 900000. The
// cast comes before the product to keep it in 64 bits.
LoginThrottleSettings ThrottleOf(const IdentitySettings& s) {
    return LoginThrottleSettings{s.FreeFailures, s.AddressFreeFailures, s.MaxFailureDelay,
                                 static_cast<std::int64_t>(s.AddressMemory) * 1000};
}

int SlotsOf(const IdentitySettings& s) {
    if (s.HashSlots > 0) return s.HashSlots;
    // hardware_concurrency() may answer 0 when the number of cores is unknown; one slot is the
    // least that lets sign-ins proceed.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

} // namespace

// The wait is converted after the multiplication, so fractions of a second count: 0.25 becomes 250
// ms.
IdentityService::IdentityService(Store& store, Log& log, IdentitySettings settings)
    : _store(store), _log(log), _settings(settings), _throttle(ThrottleOf(settings)),
      _hashing(SlotsOf(settings), settings.HashQueue,
               std::chrono::milliseconds(static_cast<long long>(settings.HashWaitSeconds * 1000))) {}

std::string IdentityService::NewUserId() {
    // Numeric like the social network's ids; 15 digits, never starting with 0.
    std::string id(1, static_cast<char>('1' + Crypto::RandomBelow(9)));
    // Ids are random and not checked here for being free; CreateAccount draws a new one when the
    // store refuses the account. The profile routes accept up to 20 digits, so a longer id would
    // need them changed too.
    while (id.size() < 15)
        id.push_back(static_cast<char>('0' + Crypto::RandomBelow(10)));
    return id;
}

IdentityService::Error IdentityService::CreateAccount(const std::string& name, const std::string& password,
                                                      const std::string& from, Session& session) {
    // The cheap checks come before the store and the hash, so input that breaks the rules takes no
    // hashing slot.
    if (!ValidName(name)) return Error::InvalidName;
    if (password.size() < MinPasswordLength || password.size() > MaxPasswordLength)
        return Error::InvalidPassword;
    if (auto existing = _store.FindAccountByName(name)) {
        // A sign-up sent again with the same name and password (its answer was lost, or the load
        // balancer sent it on to another process after the first one had made the account) is
        // that account, answered as the first sign-up would have been. It goes through the log-in,
        // wrong-password throttle included, so the sign-up is no way around it; anything else is a
        // taken name.
        int retryAfter = 0;
        // An account found under a different spelling of the name is not this sign-up sent again,
        // so no password is tried against it.
        if (existing->Name != name) return Error::NameTaken;
        Error again = Login(name, password, from, session, retryAfter);
        // Busy is passed on because trying again may help. A wrong password or a throttled attempt
        // becomes NameTaken, and the seconds to wait are dropped.
        return again == Error::None || again == Error::Busy ? again : Error::NameTaken;
    }
    std::string hash;
    // Hashed once, outside the loop below, so a retry with another id costs no second hash.
    if (!_hashing.Run([&] { hash = Crypto::HashPassword(password, _settings.PasswordCost); }))
        return Error::Busy;
    // An empty hash is no result, and must not be stored as the account's password.
    if (hash.empty()) return Error::Busy;
    for (int attempt = 0; attempt < 5; ++attempt) {
        AccountRecord account{NewUserId(), name, hash, Http::UnixNow()};
        if (_store.CreateAccount(account)) {
            _log.Info("identity", "account created " + account.Id);
            StartSession(account, session);
            return Error::None;
        }
        // Tells apart why the store refused: if the name exists now, another sign-up took it in
        // the meantime. Otherwise the next round tries a fresh id, five rounds in all.
        if (_store.FindAccountByName(name)) return Error::NameTaken;
    }
    return Error::Busy;
}

IdentityService::Error IdentityService::Login(const std::string& name, const std::string& password,
                                              const std::string& from, Session& session, int& retryAfter) {
    const std::int64_t now = Http::UnixNowMs();
    auto account = _store.FindAccountByName(name);
    // Asked before any hashing, so a slowed-down login takes no slot. An unknown name is asked
    // about with an empty account id, leaving the address as what identifies it.
    if (int wait = _throttle.WaitFor(from, account ? account->Id : std::string(), now); wait > 0) {
        retryAfter = wait;
        return Error::TooManyAttempts;
    }
    if (!account) {
        _throttle.CountFailure(from, {}, now);
        return Error::UnknownUser;
    }
    bool ok = false;
    // Busy means the password was never compared, so it is not counted as a failure.
    if (!_hashing.Run([&] { ok = Crypto::VerifyPassword(account->PasswordHash, password); }))
        return Error::Busy;
    if (!ok) {
        int count = _throttle.CountFailure(from, account->Id, now);
        _log.Failure("identity", "wrong password for account " + account->Id + " from " + from + " (" +
                                     std::to_string(count) + " in a row)");
        return Error::WrongPassword;
    }
    // Reached only with a verified password, and tells the throttle so before the session starts.
    _throttle.Succeeded(from, account->Id);
    StartSession(*account, session);
    _log.Info("identity", "login " + account->Id);
    return Error::None;
}

void IdentityService::StartSession(const AccountRecord& account, Session& session) {
    session.AccessToken = Crypto::RandomHex(32);
    session.UserId = account.Id;
    session.Name = account.Name;
    session.ExpiresIn = _settings.AccessTokenTtl;
    // The store gets the hash of the token, and the token itself goes only to the caller, so
    // lookups must hash what they are given. The record holds the moment of expiry, while the
    // session holds the lifetime: by default 2592000 seconds, 30 days.
    _store.SaveAccessToken(Crypto::TokenHash(session.AccessToken),
                           TokenRecord{account.Id, Http::UnixNow() + _settings.AccessTokenTtl});
}

IdentityService::Error IdentityService::Logout(const std::string& accessToken) {
    AccountRecord account;
    Error error = CheckToken(accessToken, account);
    // An expired token is let through so that its record is deleted as well. CheckToken has filled
    // in `account` in that case, which the log line needs.
    if (error != Error::None && error != Error::ExpiredToken) return error;
    _store.DeleteAccessToken(Crypto::TokenHash(accessToken));
    _log.Info("identity", "logout " + account.Id);
    return Error::None;
}

IdentityService::Error IdentityService::CheckToken(const std::string& accessToken, AccountRecord& account) {
    // Bounds the text before it is hashed and looked up.
    if (accessToken.empty() || accessToken.size() > 256) return Error::InvalidToken;
    auto token = _store.FindAccessToken(Crypto::TokenHash(accessToken));
    if (!token) return Error::InvalidToken;
    auto found = _store.FindAccountById(token->AccountId);
    if (!found) return Error::InvalidToken;
    // Set before the expiry test because Logout uses the account of an expired token. Callers that
    // need a live token must go by the result, not by whether `account` is filled.
    account = *found;
    // The second of expiry itself is already too late: a token that expires at 1000 is refused at
    // 1000.
    if (token->ExpiresAt <= Http::UnixNow()) return Error::ExpiredToken;
    return Error::None;
}

// The limits in these texts are written out by hand, so they must change together with the
// constants at the top.
const char* IdentityService::MessageOf(Error error) {
    switch (error) {
    case Error::None:
        return "";
    case Error::InvalidName:
        return "The name must have 3 to 32 characters and no blank at either end";
    case Error::InvalidPassword:
        return "The password must have 6 to 128 characters";
    case Error::NameTaken:
        return "That name is already taken";
    case Error::UnknownUser:
        return "Unknown user";
    case Error::WrongPassword:
        return "Wrong password";
    case Error::TooManyAttempts:
        return "Too many failed attempts, try again later";
    case Error::InvalidToken:
        return "Invalid access token";
    case Error::ExpiredToken:
        return "The access token has expired";
    case Error::Busy:
        return "The sign-in service is busy, try again";
    }
    return "";
}

// There is no default case, so a compiler that warns about unhandled enum values can point out a
// new Error here and in MessageOf.
const char* IdentityService::CodeOf(Error error) {
    switch (error) {
    case Error::None:
        return "ok";
    case Error::InvalidName:
        return "invalid_name";
    case Error::InvalidPassword:
        return "invalid_password";
    case Error::NameTaken:
        return "name_taken";
    case Error::UnknownUser:
        return "unknown_user";
    case Error::WrongPassword:
        return "wrong_password";
    case Error::TooManyAttempts:
        return "too_many_attempts";
    case Error::InvalidToken:
        return "invalid_token";
    case Error::ExpiredToken:
        return "expired_token";
    case Error::Busy:
        return "busy";
    }
    return "";
}

} // namespace Zolt::Server
