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
    if (!IsCleanText(name, MaxNameLength * 4)) return false;
    std::size_t letters = CodePoints(name);
    return letters >= MinNameLength && letters <= MaxNameLength && name.front() != ' ' && name.back() != ' ';
}

int SlotsOf(const IdentitySettings& s) {
    if (s.HashSlots > 0) return s.HashSlots;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

} // namespace

IdentityService::IdentityService(Store& store, Log& log, IdentitySettings settings)
    : _store(store), _log(log), _settings(settings),
      _hashing(SlotsOf(settings), settings.HashQueue,
               std::chrono::milliseconds(static_cast<long long>(settings.HashWaitSeconds * 1000))) {}

std::string IdentityService::NewUserId() {
    // Numeric like the social network's ids; 15 digits, never starting with 0.
    std::string id(1, static_cast<char>('1' + Crypto::RandomBelow(9)));
    while (id.size() < 15)
        id.push_back(static_cast<char>('0' + Crypto::RandomBelow(10)));
    return id;
}

IdentityService::Error IdentityService::CreateAccount(const std::string& name, const std::string& password,
                                                      const std::string& from, Session& session) {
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
        if (existing->Name != name) return Error::NameTaken;
        Error again = Login(name, password, from, session, retryAfter);
        return again == Error::None || again == Error::Busy ? again : Error::NameTaken;
    }
    std::string hash;
    if (!_hashing.Run([&] { hash = Crypto::HashPassword(password, _settings.PasswordCost); }))
        return Error::Busy;
    if (hash.empty()) return Error::Busy;
    for (int attempt = 0; attempt < 5; ++attempt) {
        AccountRecord account{NewUserId(), name, hash, Http::UnixNow()};
        if (_store.CreateAccount(account)) {
            _log.Info("identity", "account created " + account.Id);
            StartSession(account, session);
            return Error::None;
        }
        if (_store.FindAccountByName(name)) return Error::NameTaken;
    }
    return Error::Busy;
}

namespace {

std::string PairKey(const std::string& from, const std::string& accountId) {
    return from + " " + accountId;
}

/// Seconds of slow-down after `count` failures of which `free` go unpunished: doubling, capped.
int DelayAfter(int count, int free, int max) {
    if (count < free) return 0;
    return std::min(max, 1 << std::min(count - free, 10));
}

} // namespace

int IdentityService::WaitFor(const std::string& from, const std::string& accountId, Clock::time_point now) {
    auto left = [now](const Failures& f) {
        return f.LockedUntil > now
                   ? static_cast<int>(std::chrono::ceil<std::chrono::seconds>(f.LockedUntil - now).count())
                   : 0;
    };
    std::lock_guard lock(_failuresMutex);
    int wait = 0;
    if (auto it = _addressFailures.find(from); it != _addressFailures.end()) {
        if (now - it->second.LastAt > std::chrono::seconds(_settings.AddressMemory))
            _addressFailures.erase(it);
        else
            wait = left(it->second);
    }
    if (!accountId.empty())
        if (auto it = _failures.find(PairKey(from, accountId)); it != _failures.end())
            wait = std::max(wait, left(it->second));
    return wait;
}

int IdentityService::CountFailure(const std::string& from, const std::string& accountId,
                                  Clock::time_point now) {
    std::lock_guard lock(_failuresMutex);
    // Old entries go once the tables grow, so that many addresses cannot fill the memory.
    const auto memory = std::chrono::seconds(_settings.AddressMemory);
    for (auto* table : {&_addressFailures, &_failures})
        if (table->size() > 4096)
            std::erase_if(*table, [&](const auto& entry) { return now - entry.second.LastAt > memory; });
    Failures& a = _addressFailures[from];
    if (a.Count > 0 && now - a.LastAt > memory) a = Failures{};
    ++a.Count;
    a.LastAt = now;
    if (int delay = DelayAfter(a.Count, _settings.AddressFreeFailures, _settings.MaxFailureDelay))
        a.LockedUntil = now + std::chrono::seconds(delay);
    if (accountId.empty()) return 0;
    Failures& f = _failures[PairKey(from, accountId)];
    ++f.Count;
    f.LastAt = now;
    if (int delay = DelayAfter(f.Count, _settings.FreeFailures, _settings.MaxFailureDelay))
        f.LockedUntil = now + std::chrono::seconds(delay);
    return f.Count;
}

IdentityService::Error IdentityService::Login(const std::string& name, const std::string& password,
                                              const std::string& from, Session& session, int& retryAfter) {
    auto now = Clock::now();
    auto account = _store.FindAccountByName(name);
    if (int wait = WaitFor(from, account ? account->Id : std::string(), now); wait > 0) {
        retryAfter = wait;
        return Error::TooManyAttempts;
    }
    if (!account) {
        CountFailure(from, {}, now);
        return Error::UnknownUser;
    }
    bool ok = false;
    if (!_hashing.Run([&] { ok = Crypto::VerifyPassword(account->PasswordHash, password); }))
        return Error::Busy;
    if (!ok) {
        int count = CountFailure(from, account->Id, now);
        _log.Failure("identity", "wrong password for account " + account->Id + " from " + from + " (" +
                                     std::to_string(count) + " in a row)");
        return Error::WrongPassword;
    }
    {
        std::lock_guard lock(_failuresMutex);
        _failures.erase(PairKey(from, account->Id));
    }
    StartSession(*account, session);
    _log.Info("identity", "login " + account->Id);
    return Error::None;
}

void IdentityService::StartSession(const AccountRecord& account, Session& session) {
    session.AccessToken = Crypto::RandomHex(32);
    session.UserId = account.Id;
    session.Name = account.Name;
    session.ExpiresIn = _settings.AccessTokenTtl;
    _store.SaveAccessToken(Crypto::TokenHash(session.AccessToken),
                           TokenRecord{account.Id, Http::UnixNow() + _settings.AccessTokenTtl});
}

IdentityService::Error IdentityService::Logout(const std::string& accessToken) {
    AccountRecord account;
    Error error = CheckToken(accessToken, account);
    if (error != Error::None && error != Error::ExpiredToken) return error;
    _store.DeleteAccessToken(Crypto::TokenHash(accessToken));
    _log.Info("identity", "logout " + account.Id);
    return Error::None;
}

IdentityService::Error IdentityService::CheckToken(const std::string& accessToken, AccountRecord& account) {
    if (accessToken.empty() || accessToken.size() > 256) return Error::InvalidToken;
    auto token = _store.FindAccessToken(Crypto::TokenHash(accessToken));
    if (!token) return Error::InvalidToken;
    auto found = _store.FindAccountById(token->AccountId);
    if (!found) return Error::InvalidToken;
    account = *found;
    if (token->ExpiresAt <= Http::UnixNow()) return Error::ExpiredToken;
    return Error::None;
}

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
