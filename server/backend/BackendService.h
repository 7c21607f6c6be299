#pragma once

#include "server/backend/BackendRequests.h"
#include "server/common/Log.h"
#include "server/common/RealtimeToken.h"
#include "server/identity/IdentityService.h"
#include "server/results/ResultsRecorder.h"
#include "server/store/Store.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace Zolt::Server {

struct BackendSettings {
    std::string TitleId = "ZOLT";
    std::string ApplicationId = "zolt-relay";
    std::string CloudId = "5A4F4C5400000001"; ///< the fixed first field of the cloud functions' parameters
    std::int64_t SessionTtl = 24 * 3600;
    std::int64_t RealtimeTokenTtl = 900;
    std::string IdentityUrl; ///< "http://host:port/" of the sign-in provider, for pictures
    std::string BackendUrl;  ///< "http://host:port/" of the backend itself, for the bots' pictures
    /// The leaderboards, written by the server from recorded matches only.
    Results::Boards Boards;
};

/// The user data keys that hold a player's totals: read from the leaderboards, never written by a
/// client.
constexpr const char* GoalsDifferenceKey = "GoalsDifference";
constexpr const char* WinsDifferenceKey = "WinsDifference";

/// One answer of the backend: the data of a success, or an error name and a message the game can
/// show.
struct BackendAnswer {
    int Status = 200;
    nlohmann::json Data = nlohmann::json::object();
    std::string Error;
    std::string Message;

    static BackendAnswer Fail(int status, std::string error, std::string message) {
        BackendAnswer a;
        a.Status = status;
        a.Error = std::move(error);
        a.Message = std::move(message);
        return a;
    }
    static BackendAnswer Ok(nlohmann::json data) {
        BackendAnswer a;
        a.Data = std::move(data);
        return a;
    }
};

/// The backend: players, profiles, user data, realtime tokens, cloud functions and leaderboards.
class BackendService {
public:
    BackendService(Store& store, IdentityService& identity, const RealtimeTokens& tokens, Log& log,
                   BackendSettings settings);

    BackendAnswer Login(const Backend::LoginRequest& request);
    /// The player of a live session ticket; none (and `failure` set) when there is none.
    std::optional<std::string> PlayerOf(const std::string& ticket, BackendAnswer& failure);
    /// Ends the session of `ticket`: every later call with it is refused.
    BackendAnswer Logout(const std::string& player, const std::string& ticket);

    BackendAnswer RealtimeToken(const std::string& player, const Backend::RealtimeTokenRequest& request);
    BackendAnswer AccountInfo(const Backend::AccountInfoRequest& request);
    BackendAnswer UpdateDisplayName(const std::string& player, const Backend::DisplayNameRequest& request);
    BackendAnswer UpdateAvatarUrl(const std::string& player, const Backend::AvatarUrlRequest& request);
    BackendAnswer GetUserData(const std::string& player, const Backend::GetUserDataRequest& request);
    BackendAnswer UpdateUserData(const std::string& player, const Backend::UpdateUserDataRequest& request);
    BackendAnswer ExecuteCloudScript(const std::string& player, const Backend::CloudScriptRequest& request);
    BackendAnswer UpdateStatistics(const std::string& player,
                                   const Backend::UpdateStatisticsRequest& request);
    BackendAnswer Leaderboard(const Backend::LeaderboardRequest& request);
    BackendAnswer LeaderboardAround(const std::string& player,
                                    const Backend::LeaderboardAroundRequest& request);

    /// Queues the caller's replay of a match against the computer for the verifier: it must be a
    /// replay of this game's format, of a mode that the totals count, played by the caller. A second
    /// replay of the same match seed is not queued again: the answer names the first one's state.
    BackendAnswer SubmitReplay(const std::string& player, const Backend::SubmitReplayRequest& request);
    /// The state of the caller's replay of a seed: queued, checking, verified or refused (and why).
    BackendAnswer ReplayState(const std::string& player, const Backend::ReplayStateRequest& request);
    /// Told of every replay queued (the verifier of this process, when it runs one).
    void UseReplayQueued(std::function<void()> queued) { _replayQueued = std::move(queued); }

    const BackendSettings& Settings() const { return _settings; }
    /// In a cluster: picks the relay ("host:port") the player's client of a new realtime token
    /// connects to (the one that holds its seat, if any).
    void UseRelayAssigner(std::function<std::optional<std::string>(const std::string& player)> assign) {
        _assignRelay = std::move(assign);
    }

private:
    std::string NewPlayerId();
    nlohmann::json UserDataJson(const std::string& player, const std::vector<std::string>& keys);
    nlohmann::json LeaderboardJson(const std::vector<LeaderboardRow>& rows);
    /// The player's value on a leaderboard, none when it has none.
    std::optional<std::int64_t> ValueOn(const std::string& leaderboard, const std::string& player);

    Store& _store;
    IdentityService& _identity;
    const RealtimeTokens& _tokens;
    Log& _log;
    BackendSettings _settings;
    std::function<std::optional<std::string>(const std::string& player)> _assignRelay;
    std::function<void()> _replayQueued;
};

} // namespace Zolt::Server
