/*
 * Turns HTTP requests into calls on IdentityService and the results into JSON or PNG answers. A
 * handler checks its input first, and the step that fails sends the error answer before the
 * handler returns, so one request gets one answer. Errors of the service pass through StatusOf and
 * SendError, except a throttled login, whose handler also has the seconds to wait. Nothing is kept
 * here between requests: the handlers share only the service they were registered with.
 */
#include "server/identity/IdentityHttp.h"

#include "net/wire/Fields.h"
#include "server/common/Http.h"
#include "server/picture/Avatar.h"

#include <charconv>

namespace Zolt::Server {

namespace {

using Json = nlohmann::json;
using Error = IdentityService::Error;

// InvalidName and InvalidPassword take the default, 400. None would land there too, so callers
// test for it before they send an error.
int StatusOf(Error error) {
    switch (error) {
    case Error::NameTaken:
        return 409;
    case Error::UnknownUser:
    case Error::WrongPassword:
    case Error::InvalidToken:
    case Error::ExpiredToken:
        return 401;
    case Error::TooManyAttempts:
        return 429;
    case Error::Busy:
        return 503;
    default:
        return 400;
    }
}

void SendError(Http::Response& res, Error error) {
    // Busy gets a fixed wait of one second. TooManyAttempts has a computed wait that is not known
    // here, so the login handler answers it without this function.
    if (error == Error::Busy) res.SetHeader("Retry-After", "1");
    Http::SendJson(
        res, StatusOf(error),
        {{"error",
          {{"message", IdentityService::MessageOf(error)}, {"code", IdentityService::CodeOf(error)}}}});
}

// `expires_in` is a lifetime in seconds counted from now, not a point in time. Sign-up and login
// share this shape.
Json SessionJson(const IdentityService::Session& session) {
    return {{"access_token", session.AccessToken},
            {"token_type", "bearer"},
            {"expires_in", session.ExpiresIn},
            {"user_id", session.UserId},
            {"name", session.Name}};
}

void SendBadRequest(Http::Response& res, const std::string& message) {
    Http::SendJson(res, 400, {{"error", {{"message", message}, {"code", "bad_request"}}}});
}

// The header wins over the query parameter. With neither the result is empty, which CheckToken
// answers with InvalidToken, so callers need no test of their own.
std::string TokenOf(const Http::Request& req) {
    std::string token = Http::BearerOf(req);
    if (token.empty() && req.HasParam("access_token")) token = req.Param("access_token");
    return token;
}

/// Reads {"name","password"}; false (and the answer sent) when the body is not that.
bool ReadCredentials(const Http::Request& req, Http::Response& res, std::string& name,
                     std::string& password) {
    auto body = Http::JsonBody(req);
    if (!body) {
        SendBadRequest(res, "The body must be a JSON object");
        return false;
    }
    // Both fields are read before either is judged, and one answer covers both. `name` and
    // `password` are written only once both are there.
    auto n = Wire::StringField(*body, "name", 256);
    auto p = Wire::StringField(*body, "password", 1024);
    if (!n || !p) {
        SendBadRequest(res, "Give \"name\" and \"password\" as texts");
        return false;
    }
    name = *n;
    password = *p;
    return true;
}

// The whole text must be the number: "64" gives 64, while "64px" stops early at 'p' and is
// refused. Empty text and a number too big for int come back as an error from from_chars.
std::optional<int> ParseSide(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 16 || value > 512)
        return std::nullopt;
    return value;
}

// Any live token may ask for any account. "me" is answered from the record that CheckToken has
// just filled in, which saves a second lookup.
void ProfileAnswer(IdentityService& identity, const Http::Request& req, Http::Response& res,
                   const std::string& id) {
    AccountRecord caller;
    Error error = identity.CheckToken(TokenOf(req), caller);
    if (error != Error::None) return SendError(res, error);
    auto account = id == "me" ? std::optional<AccountRecord>(caller) : identity.FindAccount(id);
    if (!account)
        return Http::SendJson(res, 404, {{"error", {{"message", "Unknown user"}, {"code", "unknown_user"}}}});
    Json answer{{"id", account->Id}};
    // Without `fields` the name is included. The test looks for "name" anywhere in the text, so
    // "id,name" includes it and "id" leaves only the id.
    std::string fields = req.HasParam("fields") ? req.Param("fields") : "name";
    if (fields.find("name") != std::string::npos) answer["name"] = account->Name;
    Http::SendJson(res, 200, answer);
}

} // namespace

Http::Router IdentityRouter() {
    return Http::Router(
        [](Http::Response& res, int status, const std::string& code, const std::string& message) {
            Http::SendJson(res, status, {{"error", {{"message", message}, {"code", code}}}});
        });
}

// An explicit side beats `type`: type=small&width=100 first sets 50, then answers 100. An unknown
// `type` is refused even when a valid width comes with it.
std::optional<int> PictureSize(const Http::Request& req) {
    int side = 128;
    if (req.HasParam("type")) {
        std::string type = req.Param("type");
        if (type == "small")
            side = 50;
        else if (type == "large")
            side = 200;
        else if (type != "square" && type != "normal")
            return std::nullopt;
    }
    std::optional<int> width, height;
    // The assignment inside the test tells two cases apart: a width that is given but invalid ends
    // the request, while one not given leaves the optional empty and the side from `type` in
    // force.
    if (req.HasParam("width") && !(width = ParseSide(req.Param("width")))) return std::nullopt;
    if (req.HasParam("height") && !(height = ParseSide(req.Param("height")))) return std::nullopt;
    if (width && height && *width != *height) return std::nullopt;
    if (width) side = *width;
    if (height) side = *height;
    return side;
}

// The handlers hold `identity` by reference, so the service must outlive the router.
void RegisterIdentityRoutes(Http::Router& server, IdentityService& identity) {
    server.Post("/accounts", [&identity](const Http::Request& req, Http::Response& res) {
        std::string name, password;
        if (!ReadCredentials(req, res, name, password)) return;
        IdentityService::Session session;
        Error error = identity.CreateAccount(name, password, req.RemoteAddr, session);
        if (error != Error::None) return SendError(res, error);
        Json answer = SessionJson(session);
        // The new account's id goes out twice, as `id` and as the `user_id` of the session.
        answer["id"] = session.UserId;
        Http::SendJson(res, 201, answer);
    });
    server.Post("/login", [&identity](const Http::Request& req, Http::Response& res) {
        std::string name, password;
        if (!ReadCredentials(req, res, name, password)) return;
        IdentityService::Session session;
        int retryAfter = 0;
        Error error = identity.Login(name, password, req.RemoteAddr, session, retryAfter);
        // Must come before the general error test below, which would send the 429 without the
        // wait. The seconds go into both the header and the body.
        if (error == Error::TooManyAttempts) {
            res.SetHeader("Retry-After", std::to_string(retryAfter));
            return Http::SendJson(res, 429,
                                  {{"error",
                                    {{"message", IdentityService::MessageOf(error)},
                                     {"code", IdentityService::CodeOf(error)},
                                     {"retry_after", retryAfter}}}});
        }
        if (error != Error::None) return SendError(res, error);
        Http::SendJson(res, 200, SessionJson(session));
    });
    server.Post("/logout", [&identity](const Http::Request& req, Http::Response& res) {
        // An expired token still logs out with success. Sending the same token again answers 401,
        // since its record is gone by then.
        Error error = identity.Logout(TokenOf(req));
        if (error != Error::None) return SendError(res, error);
        Http::SendJson(res, 200, {{"success", true}});
    });
    server.Get(R"(/([0-9]{1,20}|me))", [&identity](const Http::Request& req, Http::Response& res) {
        ProfileAnswer(identity, req, res, req.Matches[1]);
    });
    server.Get(R"(/([0-9]{1,20})/picture)", [&identity](const Http::Request& req, Http::Response& res) {
        // The size is checked before the account is looked up, so a malformed request costs no
        // store access.
        auto side = PictureSize(req);
        if (!side) return SendBadRequest(res, "A picture is square, 16 to 512 pixels");
        auto account = identity.FindAccount(req.Matches[1]);
        if (!account)
            return Http::SendJson(res, 404,
                                  {{"error", {{"message", "Unknown user"}, {"code", "unknown_user"}}}});
        // Set only after both checks have passed, so the error answers above do not carry the hour
        // of caching.
        res.SetHeader("Cache-Control", "max-age=3600");
        res.SetContent(AvatarPng(account->Id, account->Name, *side), "image/png");
    });
}

} // namespace Zolt::Server
