/*
 * Answers the game's calls for sign-in, profiles, user data, realtime tokens, replays and
 * leaderboards, each as a BackendAnswer that holds either data or an error. Login swaps an access
 * token of the identity service for a session ticket; PlayerOf turns that ticket back into a
 * player id, and the methods with a `player` argument take that id as already established. Lasting
 * state goes through the store, which sees the hash of a ticket and not the ticket itself. The two
 * totals in user data are read from the leaderboards, and clients are refused when they try to
 * write either.
 */
#include "server/backend/BackendService.h"

#include "server/common/Crypto.h"
#include "server/common/Http.h"

#include "replay/ReplayRecord.h"

#include <algorithm>

namespace Zolt::Server {

namespace {
using Json = nlohmann::json;
// UpdateUserData spells this number out in its error message, so change both together.
constexpr std::size_t MaxUserDataKeysPerPlayer = 100;
} // namespace

// The store, identity service, token issuer and log are kept as references, so they must outlive
// this object; the settings are its own copy.
BackendService::BackendService(Store& store, IdentityService& identity, const RealtimeTokens& tokens,
                               Log& log, BackendSettings settings)
    : _store(store), _identity(identity), _tokens(tokens), _log(log), _settings(std::move(settings)) {}

// Eight random bytes give 16 hex digits, with the letters raised to upper case: "3fa0" becomes
// "3FA0". Uniqueness is not checked here; Login retries when the store does not accept the new
// player.
std::string BackendService::NewPlayerId() {
    std::string hex = Crypto::RandomHex(8);
    for (char& c : hex)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return hex;
}

// Builds the "Value"/"LastUpdated" object that both Login and GetUserData send. For the two totals
// an empty `keys` means that both are wanted.
Json BackendService::UserDataJson(const std::string& player, const std::vector<std::string>& keys) {
    Json data = Json::object();
    for (const auto& [key, value] : _store.GetUserData(player, keys))
        data[key] = {{"Value", value.Value}, {"LastUpdated", value.UpdatedAt}};
    // The totals are the player's values on the leaderboards (absent before a first match).
    auto wanted = [&keys](const char* key) {
        return keys.empty() || std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    for (auto [key, board] : {std::pair{GoalsDifferenceKey, &_settings.Boards.GoalsDifference},
                              std::pair{WinsDifferenceKey, &_settings.Boards.WinsDifference}}) {
        // Whatever the store holds under a total's name is dropped first, so that the leaderboard
        // is the one source. A player without a place on the board then gets no entry at all, not
        // a stale one.
        data.erase(key);
        if (!wanted(key)) continue;
        // LastUpdated of a total is the moment of this read, not the time of the last match.
        if (auto value = ValueOn(*board, player))
            data[key] = {{"Value", std::to_string(*value)}, {"LastUpdated", Http::UnixNow()}};
    }
    return data;
}

// Finds the player's position first and then reads the one row at it. These are two separate
// reads, so the row counts only if it still belongs to the player; a board that shifted in between
// gives none.
std::optional<std::int64_t> BackendService::ValueOn(const std::string& leaderboard,
                                                    const std::string& player) {
    auto position = _store.PositionOf(leaderboard, player);
    if (!position) return std::nullopt;
    for (const LeaderboardRow& row : _store.Leaderboard(leaderboard, *position, 1))
        if (row.PlayerId == player) return row.Value;
    return std::nullopt;
}

// Signs in with an access token and opens a new session on each success. The player is looked up
// by account id and is made on the first login if the request allows it.
BackendAnswer BackendService::Login(const Backend::LoginRequest& request) {
    if (request.TitleId != _settings.TitleId)
        return BackendAnswer::Fail(400, "InvalidTitleId", "This game is not known to the server");
    AccountRecord account;
    auto check = _identity.CheckToken(request.AccessToken, account);
    // Expiry gets an error name of its own, so the game can tell it from a token that was not
    // accepted; the other failures share one answer. `account` is used only after the check has
    // returned None.
    if (check == IdentityService::Error::ExpiredToken)
        return BackendAnswer::Fail(401, "ExpiredAccessToken", "The sign-in has expired, sign in again");
    if (check != IdentityService::Error::None)
        return BackendAnswer::Fail(401, "InvalidAccessToken", "The sign-in is not valid, sign in again");

    // One reading of the clock serves the new player's times and the session's start and end, so
    // they agree to the second.
    std::int64_t now = Http::UnixNow();
    bool created = false;
    auto player = _store.FindPlayerByAccount(account.Id);
    if (!player) {
        if (!request.CreateAccount)
            return BackendAnswer::Fail(404, "AccountNotFound", "No player is linked to this sign-in");
        // A refused creation is followed by a lookup. If the account now has a player, that one is
        // used and `created` stays false; if not, the next pass tries a fresh id. After five
        // passes without a player the login ends with 503.
        for (int attempt = 0; attempt < 5 && !player; ++attempt) {
            PlayerRecord fresh{NewPlayerId(), account.Id, "", "", now, now};
            if (_store.CreatePlayer(fresh)) {
                player = fresh;
                created = true;
            } else {
                player = _store.FindPlayerByAccount(account.Id); // made by a login at the same moment
            }
        }
        if (!player) return BackendAnswer::Fail(503, "ServiceUnavailable", "The server is busy, try again");
    }
    // The ticket is 64 hex characters. Its plain text leaves only in the answer below, while the
    // session is stored under its hash, so a lost ticket cannot be read back from the store.
    std::string ticket = Crypto::RandomHex(32);
    _store.OpenSession(Crypto::TokenHash(ticket), SessionRecord{player->Id, now + _settings.SessionTtl}, now);

    // Stays an empty object when neither the profile nor the user data was asked for; the answer
    // carries InfoResultPayload either way.
    Json payload = Json::object();
    if (request.GetPlayerProfile) {
        Json profile{{"PlayerId", player->Id}};
        if (request.ShowDisplayName) profile["DisplayName"] = player->DisplayName;
        if (request.ShowAvatarUrl) profile["AvatarUrl"] = player->AvatarUrl;
        payload["PlayerProfile"] = profile;
    }
    if (request.GetUserData) payload["UserData"] = UserDataJson(player->Id, request.UserDataKeys);
    _log.Info("backend", std::string("login player ") + player->Id + (created ? " (new)" : ""));
    return BackendAnswer::Ok({{"PlayerId", player->Id},
                              {"SessionTicket", ticket},
                              {"NewlyCreated", created},
                              {"InfoResultPayload", payload}});
}

// Resolves a ticket by hashing it as Login did and looking up the session. `failure` is written
// only when the result is none.
std::optional<std::string> BackendService::PlayerOf(const std::string& ticket, BackendAnswer& failure) {
    // Login's tickets have 64 characters, so the limit of 128 leaves room and spares hashing and a
    // store lookup for overlong input.
    if (ticket.empty() || ticket.size() > 128) {
        failure = BackendAnswer::Fail(401, "NotAuthenticated", "Sign in first");
        return std::nullopt;
    }
    auto session = _store.FindSession(Crypto::TokenHash(ticket));
    if (!session) {
        failure = BackendAnswer::Fail(401, "NotAuthenticated", "Sign in first");
        return std::nullopt;
    }
    // A session ends at the very second of ExpiresAt: one opened at 1000 with a lifetime of 60 is
    // still good at 1059 and refused at 1060.
    if (session->ExpiresAt <= Http::UnixNow()) {
        failure = BackendAnswer::Fail(401, "SessionExpired", "The session has expired, sign in again");
        return std::nullopt;
    }
    return session->PlayerId;
}

// The session is found by the ticket alone; `player` serves the log line. The answer is a success
// whether or not a session was there to delete.
BackendAnswer BackendService::Logout(const std::string& player, const std::string& ticket) {
    _store.DeleteSession(Crypto::TokenHash(ticket));
    _log.Info("backend", "logout player " + player);
    return BackendAnswer::Ok(Json::object());
}

// Issues a token bound to the player and to an absolute expiry time. The client is told the
// lifetime in seconds instead, so its own clock need not match the server's.
BackendAnswer BackendService::RealtimeToken(const std::string& player,
                                            const Backend::RealtimeTokenRequest& request) {
    if (request.ApplicationId != _settings.ApplicationId)
        return BackendAnswer::Fail(400, "InvalidApplicationId",
                                   "The realtime application is not known to the server");
    std::int64_t expires = Http::UnixNow() + _settings.RealtimeTokenTtl;
    Json answer{{"RealtimeToken", _tokens.Issue(player, expires)}, {"ExpiresIn", _settings.RealtimeTokenTtl}};
    // RelayAddress is left out when no assigner is set or when it picks no relay, so the client
    // has to cope with an answer without it.
    if (_assignRelay)
        if (auto relay = _assignRelay(player)) answer["RelayAddress"] = *relay;
    return BackendAnswer::Ok(answer);
}

// Takes no calling player: a profile can be asked for by any player id, unlike user data.
BackendAnswer BackendService::AccountInfo(const Backend::AccountInfoRequest& request) {
    auto player = _store.FindPlayer(request.PlayerId);
    if (!player) return BackendAnswer::Fail(404, "AccountNotFound", "No player with that id");
    return BackendAnswer::Ok({{"AccountInfo",
                               {{"PlayerId", player->Id},
                                {"Created", player->CreatedAt},
                                {"TitleInfo",
                                 {{"DisplayName", player->DisplayName},
                                  {"AvatarUrl", player->AvatarUrl},
                                  {"Created", player->CreatedAt},
                                  {"LastLogin", player->LastLoginAt}}}}}});
}

// The answer repeats the name from the request; it is not read back from the store.
BackendAnswer BackendService::UpdateDisplayName(const std::string& player,
                                                const Backend::DisplayNameRequest& request) {
    _store.SetDisplayName(player, request.DisplayName);
    return BackendAnswer::Ok({{"DisplayName", request.DisplayName}});
}

BackendAnswer BackendService::UpdateAvatarUrl(const std::string& player,
                                              const Backend::AvatarUrlRequest& request) {
    _store.SetAvatarUrl(player, request.ImageUrl);
    return BackendAnswer::Ok(Json::object());
}

BackendAnswer BackendService::GetUserData(const std::string& player,
                                          const Backend::GetUserDataRequest& request) {
    // An empty PlayerId means the caller. Naming oneself is allowed too; another id is refused
    // before the store is read.
    if (!request.PlayerId.empty() && request.PlayerId != player)
        return BackendAnswer::Fail(403, "NotAuthorized", "The data of other players is private");
    return BackendAnswer::Ok({{"Data", UserDataJson(player, request.Keys)}});
}

// Both checks come before the write, so a refused request changes nothing, not even its permitted
// keys.
BackendAnswer BackendService::UpdateUserData(const std::string& player,
                                             const Backend::UpdateUserDataRequest& request) {
    std::vector<std::string> keys;
    for (const auto& entry : request.Data)
        keys.push_back(entry.first);
    // Removing a total is refused just like setting it.
    for (const char* total : {GoalsDifferenceKey, WinsDifferenceKey})
        if (request.Data.count(total) || std::find(request.KeysToRemove.begin(), request.KeysToRemove.end(),
                                                   total) != request.KeysToRemove.end())
            return BackendAnswer::Fail(
                403, "NotAuthorized",
                std::string("\"") + total +
                    "\" is kept by the server from recorded matches; a client cannot write it");
    // Counts the sent keys that the player already has: they are overwritten and take no new
    // place.
    std::size_t existingNew = _store.GetUserData(player, keys).size();
    // With 98 keys stored and 3 sent, one of them known, this gives 98 + 3 - 1 = 100, which
    // passes; with none known it is 101 and is refused. Keys in KeysToRemove are not subtracted,
    // so they make room only for a later request.
    std::size_t after = _store.UserDataCount(player) + request.Data.size() - existingNew;
    if (after > MaxUserDataKeysPerPlayer)
        return BackendAnswer::Fail(400, "LimitExceeded", "A player keeps at most 100 data keys");
    _store.UpdateUserData(player, request.Data, request.KeysToRemove, Http::UnixNow());
    return BackendAnswer::Ok(Json::object());
}

// Refuses in every case and writes nothing; the request only decides which error is sent.
BackendAnswer BackendService::UpdateStatistics(const std::string&,
                                               const Backend::UpdateStatisticsRequest& request) {
    // Every leaderboard counts recorded matches, which only the server writes; a name it does not
    // know is no leaderboard, and none is made for it.
    for (const auto& s : request.Statistics)
        if (!_settings.Boards.Names(s.StatisticName))
            return BackendAnswer::Fail(404, "StatisticNotFound",
                                       "There is no leaderboard \"" + s.StatisticName + "\"");
    // Reached when each name is a known leaderboard, and also when the list is empty.
    return BackendAnswer::Fail(403, "NotAuthorized",
                               "The leaderboards are written by the server from recorded matches only");
}

// Checks run from cheap to costly: the Base64 text, the size, the format, then the mode and the
// player named inside the replay. Only a replay that passes them all reaches the queue.
BackendAnswer BackendService::SubmitReplay(const std::string& player,
                                           const Backend::SubmitReplayRequest& request) {
    auto bytes = Crypto::FromBase64(request.Replay);
    if (!bytes) return BackendAnswer::Fail(400, "InvalidParams", "Replay must be the replay file in Base64");
    // The limit applies to the decoded bytes, not to the longer Base64 text, and is tested before
    // the decoder reads them.
    if (bytes->size() > Backend::MaxReplayBytes)
        return BackendAnswer::Fail(413, "RequestEntityTooLarge",
                                   "A replay may have at most " + std::to_string(Backend::MaxReplayBytes) +
                                       " bytes");
    Replay::DecodeError error;
    auto record = Replay::DecodeReplay(*bytes, &error);
    if (!record) return BackendAnswer::Fail(400, "InvalidReplay", error.Message);
    // GameType: Single 1, Penalty 32; the totals count no other mode from a replay.
    if (record->Mode != 1 && record->Mode != 32)
        return BackendAnswer::Fail(400, "InvalidReplay",
                                   "Only matches against the computer count from a replay");
    // The id recorded in the replay must equal the signed-in player's, so a copy of someone else's
    // file does not count for the sender.
    if (record->Player != player)
        return BackendAnswer::Fail(403, "NotAuthorized",
                                   "This replay was played by another player than the one signed in");
    // The row keeps the Base64 text as it was received, not the decoded bytes.
    ReplayRow row{player, record->Seed, "queued", request.Replay, "", Http::UnixNow(), 0, 0};
    Json answer{{"Seed", record->Seed}};
    // A repeat is answered as a success with Duplicate set, so a client that lost the first answer
    // can simply send again. It returns before the notification below. If the earlier row cannot
    // be found, its state is given as "queued".
    if (!_store.QueueReplay(row)) {
        auto known = _store.FindReplay(player, record->Seed);
        answer["State"] = known ? known->State : "queued";
        answer["Duplicate"] = true;
        return BackendAnswer::Ok(answer);
    }
    _log.Info("backend",
              "replay of player " + player + " (seed " + std::to_string(record->Seed) + ") queued");
    // Called after the row is stored, so a verifier woken by it can already find the replay.
    if (_replayQueued) _replayQueued();
    answer["State"] = "queued";
    answer["Duplicate"] = false;
    return BackendAnswer::Ok(answer);
}

// Looks up by the caller's id together with the seed. Reason is sent only when there is one.
BackendAnswer BackendService::ReplayState(const std::string& player,
                                          const Backend::ReplayStateRequest& request) {
    auto known = _store.FindReplay(player, request.Seed);
    if (!known) return BackendAnswer::Fail(404, "NotFound", "No replay of that match was sent");
    Json answer{{"Seed", request.Seed}, {"State", known->State}};
    if (!known->Reason.empty()) answer["Reason"] = known->Reason;
    return BackendAnswer::Ok(answer);
}

// Keeps the order of the rows and takes Position from each row, so a page that starts in mid-board
// shows the true places.
Json BackendService::LeaderboardJson(const std::vector<LeaderboardRow>& rows) {
    Json list = Json::array();
    for (const auto& row : rows)
        list.push_back({{"PlayerId", row.PlayerId},
                        {"DisplayName", row.DisplayName},
                        {"StatValue", row.Value},
                        {"Position", row.Position},
                        {"AvatarUrl", row.AvatarUrl}});
    return list;
}

BackendAnswer BackendService::Leaderboard(const Backend::LeaderboardRequest& request) {
    return BackendAnswer::Ok(
        {{"Leaderboard", LeaderboardJson(_store.Leaderboard(request.StatisticName, request.StartPosition,
                                                            request.MaxResultsCount))}});
}

// Returns a window of rows with the player near its middle. An empty PlayerId means the caller,
// and a player without a position gets an empty list, not an error.
BackendAnswer BackendService::LeaderboardAround(const std::string& player,
                                                const Backend::LeaderboardAroundRequest& request) {
    std::string who = request.PlayerId.empty() ? player : request.PlayerId;
    auto position = _store.PositionOf(request.StatisticName, who);
    if (!position) return BackendAnswer::Ok({{"Leaderboard", Json::array()}});
    // Half of the other rows go above the player. With position 10 and 5 rows, start is 10 - 2 =
    // 8; with 4 rows, 3 / 2 rounds down to 1 and start is 9. Positions near the top are held at 0.
    std::int64_t start = std::max<std::int64_t>(0, *position - (request.MaxResultsCount - 1) / 2);
    auto rows = _store.Leaderboard(request.StatisticName, start, request.MaxResultsCount);
    // Near the end of the board, show more of the places above instead.
    if (static_cast<std::int64_t>(rows.size()) < request.MaxResultsCount && start > 0) {
        // On a board of 11 places, position 10 with 5 rows first reads from 8 and gets 3. The 2
        // missing rows move start to 6, and the second read returns places 6 to 10.
        start = std::max<std::int64_t>(
            0, start - (request.MaxResultsCount - static_cast<std::int64_t>(rows.size())));
        rows = _store.Leaderboard(request.StatisticName, start, request.MaxResultsCount);
    }
    return BackendAnswer::Ok({{"Leaderboard", LeaderboardJson(rows)}});
}

} // namespace Zolt::Server
