/*
 * Turns typed requests into JSON posts to the backend and its answers into typed results. Call
 * carries every request but the log-in: it posts the body with the session ticket, and once
 * Dispatch hands back the answer, Unwrap parts success from failure and a small reader fills the
 * value. Login posts without a ticket and stores the one it receives, so calls that need the
 * session have to wait until its answer was dispatched. The readers take a missing field as empty,
 * 0 or false, so a result that is Ok can still hold blanks.
 */
#include "net/client/BackendClient.h"

#include "net/wire/Fields.h"

namespace Zolt::Online {

namespace {

using Json = nlohmann::json;
using Wire::FindField;
using Wire::IntField;
using Wire::StringField;

/// Reads the answer's "data", or fills the error from the failure answer.
bool Unwrap(const HttpAnswer& answer, ServiceError& error, Json& data) {
    error.Status = answer.Status;
    if (answer.Status == 0) {
        error.Code = "NoAnswer";
        error.Message = "The server cannot be reached";
        return false;
    }
    // With exceptions switched off, a body that is not JSON parses to a discarded value. That is
    // no object, so it takes the failure path below instead of throwing out of Dispatch.
    Json body = Json::parse(answer.Body, nullptr, false);
    // Success needs both the status 200 and an object under "data". The body {"data":[]} with
    // status 200 fails, with the code "Error" and the message "The server answered 200".
    if (answer.Status == 200 && body.is_object() && FindField(body, "data") && body["data"].is_object()) {
        data = body["data"];
        return true;
    }
    error.Code = StringField(body, "error").value_or("Error");
    error.Message = StringField(body, "errorMessage").value_or("");
    if (error.Message.empty()) error.Message = "The server answered " + std::to_string(answer.Status);
    return false;
}

// A list that is missing or not an array gives no entries rather than an error. Entries are filled
// by position, so the order of the values must follow the fields of LeaderboardEntry.
std::vector<LeaderboardEntry> ReadLeaderboard(const Json& data) {
    std::vector<LeaderboardEntry> out;
    const Json* list = FindField(data, "Leaderboard");
    if (!list || !list->is_array()) return out;
    for (const Json& item : *list)
        out.push_back({StringField(item, "PlayerId").value_or(""),
                       StringField(item, "DisplayName").value_or(""), IntField(item, "StatValue").value_or(0),
                       IntField(item, "Position").value_or(0), StringField(item, "AvatarUrl").value_or("")});
    return out;
}

} // namespace

BackendClient::BackendClient(const ServiceSettings& settings)
    : _settings(settings), _worker(settings.Host, settings.BackendPort, settings.RequestTimeoutSeconds) {}

void BackendClient::Forget() {
    _ticket.clear();
    _playerId.clear();
}

void BackendClient::Logout(Callback<Done> done) {
    if (_ticket.empty()) return; // no session: nothing to end and no answer
    // Post takes the ticket by value, so this request still carries it although Forget clears the
    // member right after. Forgetting first would send the log-out without a ticket.
    Call<Done>(
        "Logout", Json::object(), [](const Json&) { return Done{}; }, std::move(done));
    Forget();
}

// The ticket is taken when the call is made, not when the worker sends it, so a log-in or log-out
// in between does not change a waiting request. `read` runs on success only and `done` in both
// cases; after a failure the value keeps its defaults and the error tells why.
template <class T>
void BackendClient::Call(const std::string& call, const Json& body, std::function<T(const Json&)> read,
                         Callback<T> done) {
    _worker.Post("/Client/" + call, body.dump(), _ticket, [read, done](const HttpAnswer& answer) {
        Result<T> r;
        Json data;
        if ((r.Ok = Unwrap(answer, r.Error, data))) r.Value = read(data);
        if (done) done(r);
    });
}

void BackendClient::Login(const LoginRequest& request, Callback<LoginResult> done) {
    Json body{{"AccessToken", request.AccessToken},
              {"CreateAccount", request.CreateAccount},
              {"TitleId", _settings.TitleId},
              {"InfoRequestParameters",
               {{"GetPlayerProfile", request.GetPlayerProfile},
                {"ProfileConstraints",
                 {{"ShowDisplayName", request.ShowDisplayName}, {"ShowAvatarUrl", request.ShowAvatarUrl}}},
                {"GetUserData", request.GetUserData},
                {"UserDataKeys", request.UserDataKeys}}}};
    // Does not go through Call, because the bearer has to be empty even while an older ticket is
    // held, and because the answer has to be stored in this client.
    _worker.Post("/Client/LoginWithAccessToken", body.dump(), "", [this, done](const HttpAnswer& answer) {
        Result<LoginResult> r;
        Json data;
        if ((r.Ok = Unwrap(answer, r.Error, data))) {
            r.Value.PlayerId = StringField(data, "PlayerId").value_or("");
            r.Value.SessionTicket = StringField(data, "SessionTicket").value_or("");
            r.Value.NewlyCreated = Wire::BoolField(data, "NewlyCreated").value_or(false);
            // The payload is optional: without it the profile stays unset and the user data empty.
            // An entry {"Coins":{"Value":"5"}} becomes UserData["Coins"] = "5"; one without a text
            // under "Value" is skipped.
            if (const Json* payload = FindField(data, "InfoResultPayload")) {
                if (const Json* p = FindField(*payload, "PlayerProfile"))
                    r.Value.Profile = PlayerProfile{StringField(*p, "PlayerId").value_or(""),
                                                    StringField(*p, "DisplayName").value_or(""),
                                                    StringField(*p, "AvatarUrl").value_or("")};
                if (const Json* userData = FindField(*payload, "UserData"); userData && userData->is_object())
                    for (const auto& [key, value] : userData->items())
                        if (auto text = StringField(value, "Value")) r.Value.UserData[key] = *text;
            }
            // Stored before `done` runs, so that `done` can already make calls in the new session.
            // A failed log-in leaves the earlier ticket and id as they were.
            _ticket = r.Value.SessionTicket;
            _playerId = r.Value.PlayerId;
        }
        if (done) done(r);
    });
}

void BackendClient::GetRealtimeToken(Callback<RealtimeToken> done) {
    Call<RealtimeToken>(
        "GetRealtimeToken", {{"ApplicationId", _settings.RealtimeAppId}},
        [](const Json& d) {
            return RealtimeToken{StringField(d, "RealtimeToken").value_or(""),
                                 IntField(d, "ExpiresIn").value_or(0),
                                 StringField(d, "RelayAddress").value_or("")};
        },
        std::move(done));
}

void BackendClient::GetAccountInfo(const std::string& playerId, Callback<AccountInfo> done) {
    Call<AccountInfo>(
        "GetAccountInfo", {{"PlayerId", playerId}},
        [](const Json& d) {
            AccountInfo info;
            // The name and the picture sit one level deeper, under "TitleInfo". When a level is
            // missing its fields stay blank and the result is still Ok.
            if (const Json* a = FindField(d, "AccountInfo")) {
                info.Raw = *a;
                info.PlayerId = StringField(*a, "PlayerId").value_or("");
                info.Created = IntField(*a, "Created").value_or(0);
                if (const Json* t = FindField(*a, "TitleInfo")) {
                    info.DisplayName = StringField(*t, "DisplayName").value_or("");
                    info.AvatarUrl = StringField(*t, "AvatarUrl").value_or("");
                }
            }
            return info;
        },
        std::move(done));
}

void BackendClient::UpdateDisplayName(const std::string& name, Callback<Done> done) {
    Call<Done>(
        "UpdateUserTitleDisplayName", {{"DisplayName", name}}, [](const Json&) { return Done{}; },
        std::move(done));
}

void BackendClient::UpdateAvatarUrl(const std::string& url, Callback<Done> done) {
    Call<Done>(
        "UpdateAvatarUrl", {{"ImageUrl", url}}, [](const Json&) { return Done{}; }, std::move(done));
}

namespace {
// Reads the answer of both replay calls. A missing state becomes an empty text, which Decided()
// counts as not decided.
ReplayState ReplayStateOf(const Json& d) {
    ReplayState r;
    // The bounds are the whole range of an unsigned 32-bit number, so the cast keeps a seed such
    // as 4000000000, which a signed 32-bit integer could not hold.
    r.Seed = static_cast<std::uint32_t>(Wire::IntField(d, "Seed", 0, 0xffffffffLL).value_or(0));
    r.State = StringField(d, "State").value_or("");
    r.Reason = StringField(d, "Reason").value_or("");
    r.Duplicate = Wire::BoolField(d, "Duplicate").value_or(false);
    return r;
}
} // namespace

void BackendClient::SubmitReplay(const std::string& base64Replay, Callback<ReplayState> done) {
    Call<ReplayState>("SubmitReplay", {{"Replay", base64Replay}}, ReplayStateOf, std::move(done));
}

void BackendClient::GetReplayState(std::uint32_t seed, Callback<ReplayState> done) {
    Call<ReplayState>("GetReplayState", {{"Seed", seed}}, ReplayStateOf, std::move(done));
}

void BackendClient::GetUserData(const std::vector<std::string>& keys,
                                Callback<std::map<std::string, std::string>> done) {
    Call<std::map<std::string, std::string>>(
        "GetUserData", {{"Keys", keys}},
        [](const Json& d) {
            std::map<std::string, std::string> out;
            // A key whose entry has no text is left out of the map, so callers have to look a key
            // up rather than expect each one they asked for.
            const Json* data = FindField(d, "Data");
            if (data && data->is_object())
                for (const auto& [key, value] : data->items())
                    if (auto text = StringField(value, "Value")) out[key] = *text;
            return out;
        },
        std::move(done));
}

void BackendClient::UpdateUserData(const std::map<std::string, std::optional<std::string>>& values,
                                   Callback<Done> done) {
    // Starts as an object so that an empty map is sent as {} and not as null. A text of "1" for
    // "a" and an empty optional for "b" give {"a":"1","b":null}; an empty text is still sent as a
    // text and not as null.
    Json data = Json::object();
    for (const auto& [key, value] : values)
        data[key] = value ? Json(*value) : Json();
    Call<Done>(
        "UpdateUserData", {{"Data", data}}, [](const Json&) { return Done{}; }, std::move(done));
}

// Failure has two levels here. A call that fails gives a result that is not Ok, while a function
// that fails inside an answered call gives an Ok result with ScriptError set, so callers have to
// check both.
void BackendClient::ExecuteCloudScript(const std::string& function, const std::string& parameter,
                                       Callback<CloudScriptResult> done) {
    Call<CloudScriptResult>(
        "ExecuteCloudScript", {{"FunctionName", function}, {"FunctionParameter", parameter}},
        [](const Json& d) {
            CloudScriptResult r;
            r.FunctionName = StringField(d, "FunctionName").value_or("");
            if (const Json* result = FindField(d, "FunctionResult")) r.FunctionResult = *result;
            // The status is 200 because Unwrap lets no other status get this far.
            if (const Json* e = FindField(d, "Error"); e && e->is_object())
                r.ScriptError = ServiceError{200, StringField(*e, "Error").value_or("ScriptError"),
                                             StringField(*e, "Message").value_or("")};
            return r;
        },
        std::move(done));
}

// With the cloud id "X", the fields "a" and "b" give "X:a:b". No fields give "X" alone, and an
// empty field still adds its colon, which keeps the later ones in their places.
std::string BackendClient::CloudParameter(const std::vector<std::string>& fields) const {
    std::string out = _settings.CloudId;
    for (const std::string& f : fields)
        out += ":" + f;
    return out;
}

// Json::array makes the list explicit, as the JSON library takes bare braced pairs for the members
// of an object. A value of 7 for "Wins" is sent as
// {"Statistics":[{"StatisticName":"Wins","Value":7}]}.
void BackendClient::UpdateStatistic(const std::string& leaderboard, int value, Callback<Done> done) {
    Call<Done>(
        "UpdatePlayerStatistics",
        {{"Statistics", Json::array({{{"StatisticName", leaderboard}, {"Value", value}}})}},
        [](const Json&) { return Done{}; }, std::move(done));
}

void BackendClient::GetLeaderboard(const std::string& leaderboard, int start, int count,
                                   Callback<std::vector<LeaderboardEntry>> done) {
    Call<std::vector<LeaderboardEntry>>(
        "GetLeaderboard",
        {{"StatisticName", leaderboard}, {"StartPosition", start}, {"MaxResultsCount", count}},
        ReadLeaderboard, std::move(done));
}

void BackendClient::GetLeaderboardAroundPlayer(const std::string& leaderboard, const std::string& playerId,
                                               int count, Callback<std::vector<LeaderboardEntry>> done) {
    Json body{{"StatisticName", leaderboard}, {"MaxResultsCount", count}};
    // The key is left out rather than sent empty when the caller's own place is wanted.
    if (!playerId.empty()) body["PlayerId"] = playerId;
    Call<std::vector<LeaderboardEntry>>("GetLeaderboardAroundPlayer", body, ReadLeaderboard, std::move(done));
}

} // namespace Zolt::Online
