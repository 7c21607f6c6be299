#pragma once

#include "net/client/HttpWorker.h"
#include "net/client/Result.h"
#include "net/client/ServiceSettings.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Zolt::Online {

struct PlayerProfile {
    std::string PlayerId;
    std::string DisplayName;
    std::string AvatarUrl;
};

struct LoginRequest {
    std::string AccessToken; ///< the sign-in provider's access token
    bool CreateAccount = true;
    bool GetPlayerProfile = true;
    bool ShowDisplayName = true;
    bool ShowAvatarUrl = true;
    bool GetUserData = true;
    std::vector<std::string> UserDataKeys; ///< empty: every key
};

struct LoginResult {
    std::string PlayerId;
    std::string SessionTicket;
    bool NewlyCreated = false;
    std::optional<PlayerProfile> Profile;
    std::map<std::string, std::string> UserData;
};

struct RealtimeToken {
    std::string Token;
    long long ExpiresIn = 0;
    /// In a cluster: the relay ("host:port") to connect to; empty: the one of the settings.
    std::string RelayAddress;
};

struct AccountInfo {
    std::string PlayerId;
    std::string DisplayName; ///< the title display name
    std::string AvatarUrl;   ///< the title avatar URL
    long long Created = 0;
    nlohmann::json Raw; ///< the whole "AccountInfo" answer
};

struct CloudScriptResult {
    std::string FunctionName;
    nlohmann::json FunctionResult; ///< null when the function failed
    /// Set when the function itself failed (the call as such succeeded).
    std::optional<ServiceError> ScriptError;
};

/// What the backend did with a replay of a match against the computer, or knows of it: "queued",
/// "checking", "verified" or "refused" (with why); `Duplicate` when that match was sent before.
struct ReplayState {
    std::uint32_t Seed = 0;
    std::string State;
    std::string Reason;
    bool Duplicate = false;
    bool Decided() const { return State == "verified" || State == "refused"; }
};

struct LeaderboardEntry {
    std::string PlayerId;
    std::string DisplayName;
    long long StatValue = 0;
    long long Position = 0; ///< 0 is the first place
    std::string AvatarUrl;  ///< empty when the player has none
};

/// The backend's client. Log in first; the session ticket is kept and sent with every later
/// call. Calls return at once; each callback runs later inside `Dispatch()` on the caller's thread.
class BackendClient {
public:
    template <class T> using Callback = std::function<void(const Result<T>&)>;

    explicit BackendClient(const ServiceSettings& settings);

    void Login(const LoginRequest& request, Callback<LoginResult> done);
    bool IsLoggedIn() const { return !_ticket.empty(); }
    const std::string& PlayerId() const { return _playerId; }
    /// The ticket of the session (empty before the log-in and after `Logout` or `Forget`).
    const std::string& SessionTicket() const { return _ticket; }
    /// Ends the session at the backend too, then forgets it here at once. Without a session it
    /// does nothing (and `done` is never called).
    void Logout(Callback<Done> done);
    /// Forgets the session here only.
    void Forget();

    void GetRealtimeToken(Callback<RealtimeToken> done);
    void GetAccountInfo(const std::string& playerId, Callback<AccountInfo> done);
    void UpdateDisplayName(const std::string& name, Callback<Done> done);
    void UpdateAvatarUrl(const std::string& url, Callback<Done> done);
    /// The caller's data for `keys` (every key when empty).
    void GetUserData(const std::vector<std::string>& keys, Callback<std::map<std::string, std::string>> done);
    /// Sets the texts of `values`; an empty optional removes the key.
    void UpdateUserData(const std::map<std::string, std::optional<std::string>>& values, Callback<Done> done);
    void ExecuteCloudScript(const std::string& function, const std::string& parameter,
                            Callback<CloudScriptResult> done);
    /// The parameter text of the cloud functions: the settings' cloud id, then `fields`, joined by ':'.
    std::string CloudParameter(const std::vector<std::string>& fields) const;
    void UpdateStatistic(const std::string& leaderboard, int value, Callback<Done> done);
    void GetLeaderboard(const std::string& leaderboard, int start, int count,
                        Callback<std::vector<LeaderboardEntry>> done);
    /// The entries around `playerId` (the caller when empty).
    void GetLeaderboardAroundPlayer(const std::string& leaderboard, const std::string& playerId, int count,
                                    Callback<std::vector<LeaderboardEntry>> done);

    /// Sends a replay of a match against the computer (the file's bytes in Base64) to the verifier.
    void SubmitReplay(const std::string& base64Replay, Callback<ReplayState> done);
    /// The state of the signed-in player's replay of the match seeded `seed`.
    void GetReplayState(std::uint32_t seed, Callback<ReplayState> done);

    int Dispatch() { return _worker.Dispatch(); }
    bool WaitForAnswer(std::chrono::milliseconds timeout) { return _worker.WaitForAnswer(timeout); }
    std::size_t Pending() const { return _worker.Pending(); }

private:
    template <class T>
    void Call(const std::string& call, const nlohmann::json& body,
              std::function<T(const nlohmann::json&)> read, Callback<T> done);

    ServiceSettings _settings;
    HttpWorker _worker;
    std::string _ticket;
    std::string _playerId;
};

} // namespace Zolt::Online
