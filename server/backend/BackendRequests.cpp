/*
 * Decodes the JSON body of each backend call into a typed request, or into a message naming the
 * first thing wrong. Optional fields are looked up with FindField before they are read, so that an
 * absent field takes its default while a malformed one refuses the request. Limits are enforced by
 * refusal, never by cutting or clamping a value. The HTTP routes send a returned message as a 400
 * and pass a decoded request on to the service.
 */
#include "server/backend/BackendRequests.h"

#include "net/wire/Fields.h"
#include "server/common/Text.h"

#include <limits>

namespace Zolt::Server::Backend {

using Zolt::Server::CodePoints;
using Zolt::Server::IsCleanText;

namespace {

using Json = nlohmann::json;
using Wire::BoolField;
using Wire::FindField;
using Wire::IntField;
using Wire::StringField;

constexpr std::size_t MaxIdLength = 64;

// Builds texts such as "PlayerId" must be a player id. It serves for malformed fields as well as
// absent ones, and the returned string becomes the error side of any Parsed result.
std::string Missing(const char* field, const char* what) {
    return std::string("\"") + field + "\" must be " + what;
}

// The ranges are written out so that only ASCII letters and digits pass, whatever the locale:
// "top-10.v2" is accepted, "top 10" is not.
bool ValidStatisticName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '.' || c == '-'))
            return false;
    return true;
}

/// An optional boolean: absent is false.
std::optional<bool> Flag(const Json& body, const char* key) {
    // An empty optional means malformed, so callers must test the optional before its value. An
    // absent flag and an explicit false both give a set optional holding false.
    if (!FindField(body, key)) return false;
    return BoolField(body, key);
}

// An absent list is an empty one, while nullopt means malformed. One bad key refuses the whole
// list.
std::optional<std::vector<std::string>> KeyList(const Json& body, const char* key, std::size_t maxCount) {
    if (!FindField(body, key)) return std::vector<std::string>{};
    auto list = Wire::StringListField(body, key, maxCount, MaxUserDataKeyLength);
    if (!list) return std::nullopt;
    for (const std::string& k : *list)
        if (!IsCleanText(k, MaxUserDataKeyLength)) return std::nullopt;
    return list;
}

} // namespace

// Always gives at least one field: "" gives one empty field, "a:b" gives "a" and "b", and "a:"
// gives "a" and an empty one.
std::vector<std::string> SplitParameter(const std::string& parameter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t colon = parameter.find(':', start);
        // With no colon left, colon is npos and the oversized count makes substr take the rest of
        // the text.
        parts.push_back(parameter.substr(start, colon - start));
        // Stops once 17 fields are held; text after the colon that ends the 17th is dropped.
        if (colon == std::string::npos || parts.size() > 16) break;
        start = colon + 1;
    }
    return parts;
}

// The three top-level fields are read first and then checked in a fixed order, so a body with
// several faults is answered with the token's message first.
Parsed<LoginRequest> ParseLogin(const Json& body) {
    LoginRequest r;
    auto token = StringField(body, "AccessToken", 256);
    auto title = StringField(body, "TitleId", MaxIdLength);
    auto create = Flag(body, "CreateAccount");
    if (!token || token->empty()) return Missing("AccessToken", "the sign-in access token");
    // Only a missing or malformed title is refused; unlike the token, it isn't tested for being
    // empty.
    if (!title) return Missing("TitleId", "a text");
    if (!create) return Missing("CreateAccount", "true or false");
    r.AccessToken = *token;
    r.TitleId = *title;
    r.CreateAccount = *create;
    // Without this object every profile and data flag stays false and no keys are asked for.
    if (const Json* info = FindField(body, "InfoRequestParameters")) {
        if (!info->is_object()) return Missing("InfoRequestParameters", "an object");
        auto profile = Flag(*info, "GetPlayerProfile");
        auto data = Flag(*info, "GetUserData");
        // At most 32 keys at login, against 100 in ParseGetUserData.
        auto keys = KeyList(*info, "UserDataKeys", 32);
        if (!profile || !data || !keys) return std::string("\"InfoRequestParameters\" is malformed");
        r.GetPlayerProfile = *profile;
        r.GetUserData = *data;
        r.UserDataKeys = std::move(*keys);
        // Without constraints neither the name nor the avatar is marked to be shown, even when
        // GetPlayerProfile is true.
        if (const Json* constraints = FindField(*info, "ProfileConstraints")) {
            auto name = Flag(*constraints, "ShowDisplayName");
            auto avatar = Flag(*constraints, "ShowAvatarUrl");
            if (!constraints->is_object() || !name || !avatar)
                return std::string("\"ProfileConstraints\" is malformed");
            r.ShowDisplayName = *name;
            r.ShowAvatarUrl = *avatar;
        }
    }
    return r;
}

Parsed<RealtimeTokenRequest> ParseRealtimeToken(const Json& body) {
    auto app = StringField(body, "ApplicationId", MaxIdLength);
    if (!app) return Missing("ApplicationId", "a text");
    return RealtimeTokenRequest{*app};
}

Parsed<AccountInfoRequest> ParseAccountInfo(const Json& body) {
    auto id = StringField(body, "PlayerId", MaxIdLength);
    if (!id || id->empty()) return Missing("PlayerId", "a player id");
    return AccountInfoRequest{*id};
}

Parsed<DisplayNameRequest> ParseDisplayName(const Json& body) {
    auto name = StringField(body, "DisplayName", 1024);
    // A UTF-8 character takes up to four bytes, hence the limit of 32 * 4 = 128 before the
    // characters are counted: 33 plain letters stay under 128 but fail the count. front() and
    // back() need at least one character, so they must stay behind IsCleanText, on which the
    // refusal of an empty name rests.
    if (!name || !IsCleanText(*name, MaxDisplayNameLength * 4) || CodePoints(*name) > MaxDisplayNameLength ||
        name->front() == ' ' || name->back() == ' ')
        return std::string("The display name must have 1 to 32 characters and no blank at either end");
    return DisplayNameRequest{*name};
}

Parsed<AvatarUrlRequest> ParseAvatarUrl(const Json& body) {
    auto url = StringField(body, "ImageUrl", 4096);
    if (!url || !IsCleanText(*url, MaxAvatarUrlLength) ||
        !(url->rfind("http://", 0) == 0 || url->rfind("https://", 0) == 0) ||
        url->find(' ') != std::string::npos)
        return std::string("The picture address must be an http or https URL of at most 512 characters");
    return AvatarUrlRequest{*url};
}

Parsed<GetUserDataRequest> ParseGetUserData(const Json& body) {
    GetUserDataRequest r;
    // The field is looked up first, so that leaving it out keeps PlayerId empty, while a present
    // but malformed id is an error.
    if (FindField(body, "PlayerId")) {
        auto id = StringField(body, "PlayerId", MaxIdLength);
        if (!id) return Missing("PlayerId", "a player id");
        r.PlayerId = *id;
    }
    auto keys = KeyList(body, "Keys", 100);
    if (!keys) return Missing("Keys", "a list of at most 100 key texts");
    r.Keys = std::move(*keys);
    return r;
}

// Removals can come in two ways, as a null value in Data or as an entry in KeysToRemove, and both
// end up in one list. The limit of 10 applies to changes and removals together.
Parsed<UpdateUserDataRequest> ParseUpdateUserData(const Json& body) {
    UpdateUserDataRequest r;
    const Json* data = FindField(body, "Data");
    if (data) {
        if (!data->is_object()) return Missing("Data", "an object of texts");
        if (data->size() > MaxUserDataKeysPerUpdate) return std::string("At most 10 keys can change at once");
        for (const auto& [key, value] : data->items()) {
            if (!IsCleanText(key, MaxUserDataKeyLength))
                return std::string("A key must have 1 to 64 characters");
            // Null stands for removal and must be handled before the string test, which would
            // refuse it.
            if (value.is_null()) {
                r.KeysToRemove.push_back(key);
                continue;
            }
            // is_string comes first because get_ref throws on a value of another type. The length
            // is in bytes, not characters.
            if (!value.is_string() || value.get_ref<const std::string&>().size() > MaxUserDataValueLength)
                return std::string("The value of \"" + key + "\" must be a text of at most 10000 bytes");
            r.Data[key] = value.get<std::string>();
        }
    }
    auto removed = KeyList(body, "KeysToRemove", MaxUserDataKeysPerUpdate);
    if (!removed) return Missing("KeysToRemove", "a list of at most 10 key texts");
    r.KeysToRemove.insert(r.KeysToRemove.end(), removed->begin(), removed->end());
    if (r.Data.empty() && r.KeysToRemove.empty()) return std::string("Nothing to change");
    // Each source has passed its own limit by now, but the sum may still exceed it: 6 values in
    // Data and 5 entries in KeysToRemove make 11 and are refused. A key named in both places
    // counts twice.
    if (r.Data.size() + r.KeysToRemove.size() > MaxUserDataKeysPerUpdate)
        return std::string("At most 10 keys can change at once");
    return r;
}

// An absent or null parameter leaves an empty text. A number, object or other type is refused
// rather than converted to text.
Parsed<CloudScriptRequest> ParseCloudScript(const Json& body) {
    auto name = StringField(body, "FunctionName", 64);
    if (!name || name->empty()) return Missing("FunctionName", "a function name");
    CloudScriptRequest r{*name, {}};
    if (const Json* parameter = FindField(body, "FunctionParameter")) {
        if (parameter->is_string()) {
            r.FunctionParameter = parameter->get<std::string>();
            if (r.FunctionParameter.size() > 1024)
                return Missing("FunctionParameter", "at most 1024 characters");
        } else if (!parameter->is_null()) {
            return Missing("FunctionParameter", "a text");
        }
    }
    return r;
}

// All or nothing: one bad name or value refuses the whole list, so no part of it reaches the
// service. Entries keep their order, and repeated names are not merged.
Parsed<UpdateStatisticsRequest> ParseUpdateStatistics(const Json& body) {
    const Json* list = FindField(body, "Statistics");
    if (!list || !list->is_array() || list->empty() || list->size() > 10)
        return Missing("Statistics", "a list of 1 to 10 statistics");
    UpdateStatisticsRequest r;
    for (const Json& item : *list) {
        auto name = StringField(item, "StatisticName", 64);
        // The value is stored in 64 bits but held to the signed 32-bit range, so 2147483648 is
        // refused.
        auto value = IntField(item, "Value", std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max());
        if (!name || !ValidStatisticName(*name))
            return std::string("A statistic name has 1 to 64 letters, digits, '_', '.' or '-'");
        if (!value) return std::string("A statistic value is a 32-bit whole number");
        r.Statistics.push_back({*name, *value});
    }
    return r;
}

// Checks only that a non-empty text of limited length is there; the Base64 is not decoded here.
// The limit works out as (1048576 + 2) / 3 * 4 + 256 = 1398360.
Parsed<SubmitReplayRequest> ParseSubmitReplay(const Json& body) {
    auto replay = StringField(body, "Replay", MaxReplayBodyBytes);
    if (!replay || replay->empty()) return Missing("Replay", "the replay file in Base64");
    return SubmitReplayRequest{*replay};
}

Parsed<ReplayStateRequest> ParseReplayState(const Json& body) {
    // The whole unsigned 32-bit range, 0 to 4294967295, which is why Seed is a 64-bit field.
    auto seed = IntField(body, "Seed", 0, 0xffffffffLL);
    if (!seed) return Missing("Seed", "the match's seed, a whole number from 0");
    return ReplayStateRequest{*seed};
}

Parsed<LeaderboardRequest> ParseLeaderboard(const Json& body) {
    auto name = StringField(body, "StatisticName", 64);
    if (!name || !ValidStatisticName(*name)) return Missing("StatisticName", "a statistic name");
    // Starts from position 0 with 10 results, and the optional fields below replace these. A count
    // of 101 is an error, not a request for 100.
    LeaderboardRequest r{*name, 0, 10};
    if (FindField(body, "StartPosition")) {
        auto start = IntField(body, "StartPosition", 0, 1000000);
        if (!start) return Missing("StartPosition", "a whole number from 0");
        r.StartPosition = *start;
    }
    if (FindField(body, "MaxResultsCount")) {
        auto count = IntField(body, "MaxResultsCount", 1, MaxLeaderboardResults);
        if (!count) return Missing("MaxResultsCount", "from 1 to 100");
        r.MaxResultsCount = *count;
    }
    return r;
}

Parsed<LeaderboardAroundRequest> ParseLeaderboardAround(const Json& body) {
    auto name = StringField(body, "StatisticName", 64);
    if (!name || !ValidStatisticName(*name)) return Missing("StatisticName", "a statistic name");
    // The braces follow the order of the struct's fields: name, an empty player id, which stands
    // for the caller, and 10 results.
    LeaderboardAroundRequest r{*name, {}, 10};
    if (FindField(body, "PlayerId")) {
        auto id = StringField(body, "PlayerId", MaxIdLength);
        if (!id) return Missing("PlayerId", "a player id");
        r.PlayerId = *id;
    }
    if (FindField(body, "MaxResultsCount")) {
        auto count = IntField(body, "MaxResultsCount", 1, MaxLeaderboardResults);
        if (!count) return Missing("MaxResultsCount", "from 1 to 100");
        r.MaxResultsCount = *count;
    }
    return r;
}

} // namespace Zolt::Server::Backend
