/*
 * Binds the backend's calls to HTTP routes and shapes each JSON answer. Most calls go through
 * Route, which resolves the session ticket to a player, applies the rate limit, parses the body
 * and only then calls the service; the first step that fails sends its error and ends the request.
 * Login, logout and the bot pictures are registered by hand because they don't fit that path. The
 * routes keep references to the service and the limiter, so both must outlive the router.
 */
#include "server/backend/BackendHttp.h"

#include "server/backend/Bots.h"
#include "server/identity/IdentityHttp.h"
#include "server/picture/Avatar.h"

#include <functional>

namespace Zolt::Server {

namespace {

using Json = nlohmann::json;

// Statuses without a case, not just 503, read as "ServiceUnavailable".
const char* StatusText(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "BadRequest";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "NotFound";
    case 405:
        return "MethodNotAllowed";
    case 408:
        return "RequestTimeout";
    case 413:
        return "RequestEntityTooLarge";
    case 429:
        return "TooManyRequests";
    case 500:
        return "InternalServerError";
    default:
        return "ServiceUnavailable";
    }
}

// An empty Error is what marks success: the answer then goes out as 200 whatever its Status holds.
// A failure therefore needs a non-empty error name, or it would be sent as a success.
void Send(Http::Response& res, const BackendAnswer& answer) {
    if (answer.Error.empty()) {
        Http::SendJson(res, 200, {{"code", 200}, {"status", "OK"}, {"data", answer.Data}});
        return;
    }
    Http::SendJson(res, answer.Status,
                   {{"code", answer.Status},
                    {"status", StatusText(answer.Status)},
                    {"error", answer.Error},
                    {"errorMessage", answer.Message}});
}

// The player is the one the ticket resolved to, never an id taken from the body.
template <class Request>
using Handler = std::function<BackendAnswer(const std::string& player, const Request& request)>;

// Registers one ticketed call. The name, parser and handler are copied into the route, since they
// are used long after this function has returned; the service and limiter are held by reference.
template <class Request>
void Route(Http::Router& server, BackendService& backend, Http::RateLimiter& limiter, const std::string& call,
           Backend::Parsed<Request> (*parse)(const Json&), Handler<Request> handler) {
    server.Post("/Client/" + call, [&backend, &limiter, call, parse, handler](const Http::Request& req,
                                                                              Http::Response& res) {
        BackendAnswer failure;
        std::string ticket = Http::BearerOf(req);
        // On a bad ticket PlayerOf gives no player, and what it left in failure becomes the
        // answer.
        auto player = backend.PlayerOf(ticket, failure);
        if (!player) return Send(res, failure);
        // Keyed by player and shared by all calls registered through Route, so they draw on one
        // allowance. It stands before the body is parsed, so a refused request costs no JSON work.
        if (!limiter.Allow(*player))
            return Send(res, BackendAnswer::Fail(429, "APIClientRequestRateLimitExceeded",
                                                 "Too many requests, slow down"));
        auto body = Http::JsonBody(req);
        if (!body)
            return Send(res, BackendAnswer::Fail(400, "InvalidParams", "The body must be a JSON object"));
        auto parsed = parse(*body);
        // A string in the variant is the decoder's message about the first thing wrong. Past this
        // check the variant holds the request, which the std::get below relies on.
        if (auto* message = std::get_if<std::string>(&parsed))
            return Send(res, BackendAnswer::Fail(400, "InvalidParams", *message));
        BackendAnswer answer = handler(*player, std::get<Request>(parsed));
        Send(res, answer);
    });
}

} // namespace

// Errors raised by the router itself take the same JSON form as those of the service. The status
// name doubles as the error name, so a 404 has "NotFound" in both fields; as StatusText never
// returns an empty text, Send always takes its failure branch here.
Http::Router BackendRouter() {
    // The backend names its errors in the same words as its statuses ("NotFound", ...).
    return Http::Router([](Http::Response& res, int status, const std::string&, const std::string& message) {
        Send(res, BackendAnswer::Fail(status, StatusText(status), message));
    });
}

void RegisterBackendRoutes(Http::Router& server, BackendService& backend, Http::RateLimiter& limiter) {
    using namespace Backend;
    // Stands outside Route because the caller has no ticket yet, so there is no player to key the
    // rate limit by.
    server.Post("/Client/LoginWithAccessToken", [&backend](const Http::Request& req, Http::Response& res) {
        auto body = Http::JsonBody(req);
        if (!body)
            return Send(res, BackendAnswer::Fail(400, "InvalidParams", "The body must be a JSON object"));
        auto parsed = ParseLogin(*body);
        if (auto* message = std::get_if<std::string>(&parsed))
            return Send(res, BackendAnswer::Fail(400, "InvalidParams", *message));
        Send(res, backend.Login(std::get<LoginRequest>(parsed)));
    });
    // Needs the ticket itself as well as the player, which a Handler isn't given. The body isn't
    // read and the limiter isn't asked.
    server.Post("/Client/Logout", [&backend](const Http::Request& req, Http::Response& res) {
        BackendAnswer failure;
        std::string ticket = Http::BearerOf(req);
        auto player = backend.PlayerOf(ticket, failure);
        if (!player) return Send(res, failure);
        Send(res, backend.Logout(*player, ticket));
    });
    BackendService* b = &backend;
    // The request type has to be spelled out: a lambda isn't a std::function, so the compiler
    // couldn't deduce it from the handler argument.
    Route<RealtimeTokenRequest>(
        server, backend, limiter, "GetRealtimeToken", ParseRealtimeToken,
        [b](const std::string& p, const RealtimeTokenRequest& r) { return b->RealtimeToken(p, r); });
    // The player goes unused, as the account is the one named in the request, but Route still
    // demands a valid ticket. GetLeaderboard works the same way.
    Route<AccountInfoRequest>(
        server, backend, limiter, "GetAccountInfo", ParseAccountInfo,
        [b](const std::string&, const AccountInfoRequest& r) { return b->AccountInfo(r); });
    Route<DisplayNameRequest>(
        server, backend, limiter, "UpdateUserTitleDisplayName", ParseDisplayName,
        [b](const std::string& p, const DisplayNameRequest& r) { return b->UpdateDisplayName(p, r); });
    Route<AvatarUrlRequest>(
        server, backend, limiter, "UpdateAvatarUrl", ParseAvatarUrl,
        [b](const std::string& p, const AvatarUrlRequest& r) { return b->UpdateAvatarUrl(p, r); });
    Route<GetUserDataRequest>(
        server, backend, limiter, "GetUserData", ParseGetUserData,
        [b](const std::string& p, const GetUserDataRequest& r) { return b->GetUserData(p, r); });
    Route<UpdateUserDataRequest>(
        server, backend, limiter, "UpdateUserData", ParseUpdateUserData,
        [b](const std::string& p, const UpdateUserDataRequest& r) { return b->UpdateUserData(p, r); });
    Route<CloudScriptRequest>(
        server, backend, limiter, "ExecuteCloudScript", ParseCloudScript,
        [b](const std::string& p, const CloudScriptRequest& r) { return b->ExecuteCloudScript(p, r); });
    Route<UpdateStatisticsRequest>(
        server, backend, limiter, "UpdatePlayerStatistics", ParseUpdateStatistics,
        [b](const std::string& p, const UpdateStatisticsRequest& r) { return b->UpdateStatistics(p, r); });
    Route<SubmitReplayRequest>(
        server, backend, limiter, "SubmitReplay", ParseSubmitReplay,
        [b](const std::string& p, const SubmitReplayRequest& r) { return b->SubmitReplay(p, r); });
    Route<ReplayStateRequest>(
        server, backend, limiter, "GetReplayState", ParseReplayState,
        [b](const std::string& p, const ReplayStateRequest& r) { return b->ReplayState(p, r); });
    Route<LeaderboardRequest>(
        server, backend, limiter, "GetLeaderboard", ParseLeaderboard,
        [b](const std::string&, const LeaderboardRequest& r) { return b->Leaderboard(r); });
    Route<LeaderboardAroundRequest>(
        server, backend, limiter, "GetLeaderboardAroundPlayer", ParseLeaderboardAround,
        [b](const std::string& p, const LeaderboardAroundRequest& r) { return b->LeaderboardAround(p, r); });
    // One to three digits keep std::stoul from throwing, as the largest value is 999;
    // /Bots/1000/picture doesn't match at all. No ticket is read here.
    server.Get(R"(/Bots/([0-9]{1,3})/picture)", [](const Http::Request& req, Http::Response& res) {
        std::size_t index = std::stoul(req.Matches[1]);
        auto side = PictureSize(req);
        // An index past the last bot and a size that PictureSize doesn't accept both answer 404.
        // The check must precede the use of *side.
        if (index >= BotCount || !side) {
            return Send(res, BackendAnswer::Fail(404, "NotFound", "No such picture"));
        }
        // Set only on the way to a picture, so the 404 above carries no hour of caching from here.
        res.SetHeader("Cache-Control", "max-age=3600");
        // The name is built from the number, not from the path text, so /Bots/007 and /Bots/7 both
        // ask for "bot-7".
        res.SetContent(AvatarPng("bot-" + std::to_string(index), BotName(index), *side), "image/png");
    });
}

} // namespace Zolt::Server
