#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

/// The backend's requests as typed records, with strict decoders of the (untrusted) JSON bodies.
/// Every decoder answers the record or the message of what is wrong; none throws.
namespace Zolt::Server::Backend {

constexpr std::size_t MaxUserDataKeysPerUpdate = 10;
constexpr std::size_t MaxUserDataKeyLength = 64;
constexpr std::size_t MaxUserDataValueLength = 10000;
constexpr std::size_t MaxDisplayNameLength = 32;
constexpr std::size_t MaxAvatarUrlLength = 512;
constexpr std::int64_t MaxLeaderboardResults = 100;
/// The largest replay of a match against the computer that the backend takes (its bytes), and the
/// largest body of a request that sends one (the replay in Base64, and room for the JSON around it).
constexpr std::size_t MaxReplayBytes = 1u << 20;
constexpr std::size_t MaxReplayBodyBytes = (MaxReplayBytes + 2) / 3 * 4 + 256;

// Holds the record or an error message. Test for the text before taking the record, since std::get
// throws on the wrong alternative. T must not itself be std::string, or the two could not be told
// apart by type.
template <class T> using Parsed = std::variant<T, std::string>;

// The flags from GetPlayerProfile on only choose what the login answer carries; they do not affect
// whether the login succeeds.
struct LoginRequest {
    std::string AccessToken;
    bool CreateAccount = false;
    std::string TitleId;
    bool GetPlayerProfile = false;
    bool ShowDisplayName = false;
    bool ShowAvatarUrl = false;
    bool GetUserData = false;
    std::vector<std::string> UserDataKeys;
};

struct RealtimeTokenRequest {
    std::string ApplicationId;
};

struct AccountInfoRequest {
    std::string PlayerId;
};

struct DisplayNameRequest {
    std::string DisplayName;
};

struct AvatarUrlRequest {
    std::string ImageUrl;
};

struct GetUserDataRequest {
    std::string PlayerId; ///< empty: the caller
    std::vector<std::string> Keys;
};

struct UpdateUserDataRequest {
    // As a map it holds a key once, in sorted order.
    std::map<std::string, std::string> Data;
    // Joins the keys given a null value in Data with those listed by name; duplicates are not
    // filtered out.
    std::vector<std::string> KeysToRemove;
};

struct CloudScriptRequest {
    std::string FunctionName;
    // Empty when the request gave none.
    std::string FunctionParameter;
};

struct StatisticUpdate {
    std::string StatisticName;
    // ParseUpdateStatistics keeps this within 32 bits.
    std::int64_t Value = 0;
};

struct UpdateStatisticsRequest {
    std::vector<StatisticUpdate> Statistics;
};

struct LeaderboardRequest {
    std::string StatisticName;
    // Counted from 0 at the top of the board.
    std::int64_t StartPosition = 0;
    std::int64_t MaxResultsCount = 10;
};

struct LeaderboardAroundRequest {
    std::string StatisticName;
    std::string PlayerId; ///< empty: the caller
    std::int64_t MaxResultsCount = 10;
};

/// A replay of a match against the computer, for the verifier.
struct SubmitReplayRequest {
    std::string Replay; ///< the replay file's bytes in Base64
};

/// What became of the caller's replay of a match seed.
struct ReplayStateRequest {
    std::int64_t Seed = 0;
};

Parsed<LoginRequest> ParseLogin(const nlohmann::json& body);
Parsed<SubmitReplayRequest> ParseSubmitReplay(const nlohmann::json& body);
Parsed<ReplayStateRequest> ParseReplayState(const nlohmann::json& body);
Parsed<RealtimeTokenRequest> ParseRealtimeToken(const nlohmann::json& body);
Parsed<AccountInfoRequest> ParseAccountInfo(const nlohmann::json& body);
Parsed<DisplayNameRequest> ParseDisplayName(const nlohmann::json& body);
Parsed<AvatarUrlRequest> ParseAvatarUrl(const nlohmann::json& body);
Parsed<GetUserDataRequest> ParseGetUserData(const nlohmann::json& body);
Parsed<UpdateUserDataRequest> ParseUpdateUserData(const nlohmann::json& body);
Parsed<CloudScriptRequest> ParseCloudScript(const nlohmann::json& body);
Parsed<UpdateStatisticsRequest> ParseUpdateStatistics(const nlohmann::json& body);
Parsed<LeaderboardRequest> ParseLeaderboard(const nlohmann::json& body);
Parsed<LeaderboardAroundRequest> ParseLeaderboardAround(const nlohmann::json& body);

/// The fields of a cloud function's parameter text, split at ':'.
std::vector<std::string> SplitParameter(const std::string& parameter);

} // namespace Zolt::Server::Backend
