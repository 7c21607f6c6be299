/*
 * Talks to the sign-in service: makes accounts, opens and ends sessions, and reads a user's name.
 * Each request is queued on the worker, and its callback runs in a later dispatch, where Check
 * sorts the answer before the fields are read. The client keeps no session of its own, so callers
 * hold the access token and pass it in again.
 */
#include "net/client/IdentityClient.h"

#include "net/wire/Fields.h"

#include <nlohmann/json.hpp>

namespace Zolt::Online {

namespace {

using Json = nlohmann::json;

/// The body as JSON and, for a failure, the error it names.
template <class T> bool Check(const HttpAnswer& answer, Result<T>& result, Json& body) {
    // The status is kept on success too. Unlike the backend's answers, any status from 200 to 299
    // passes if the body is a JSON object, and the fields lie directly in it. A failure is read
    // from a nested object, as in {"error":{"code":"name_taken"}}; without a message there, a
    // status of 409 gives "The sign-in service answered 409".
    result.Error.Status = answer.Status;
    if (answer.Status == 0) {
        result.Error.Code = "no_answer";
        result.Error.Message = "The sign-in service cannot be reached";
        return false;
    }
    body = Json::parse(answer.Body, nullptr, false);
    if (answer.Status >= 200 && answer.Status < 300 && body.is_object()) return true;
    const Json* error = Wire::FindField(body, "error");
    result.Error.Code = error ? Wire::StringField(*error, "code").value_or("error") : "error";
    result.Error.Message = error ? Wire::StringField(*error, "message").value_or("") : "";
    if (result.Error.Message.empty())
        result.Error.Message = "The sign-in service answered " + std::to_string(answer.Status);
    return false;
}

// Percent-encodes each byte but ASCII letters, digits, '-' and '_', so that an id stays one path
// segment: "a/b" becomes "a%2Fb".
std::string Quote(const std::string& text) {
    std::string out;
    for (char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_')
            out.push_back(c);
        else {
            char buffer[4];
            // The buffer holds '%', two hex digits and the closing zero. Without the cast a byte
            // such as 0xC3 could turn negative, print as FFFFFFC3 and be cut to "%FF".
            std::snprintf(buffer, sizeof buffer, "%%%02X", static_cast<unsigned char>(c));
            out += buffer;
        }
    return out;
}

/// A session answer: the one of /login, or of /accounts (its "id" names the new account).
void ReadSession(const HttpAnswer& answer, const IdentityClient::Callback<IdentitySession>& done) {
    Result<IdentitySession> r;
    Json body;
    if ((r.Ok = Check(answer, r, body))) {
        r.Value.AccessToken = Wire::StringField(body, "access_token").value_or("");
        // "user_id" wins when both names are present. Missing fields do not fail the result, so an
        // open session is told by a token that is not empty.
        r.Value.UserId =
            Wire::StringField(body, "user_id").value_or(Wire::StringField(body, "id").value_or(""));
        r.Value.Name = Wire::StringField(body, "name").value_or("");
        r.Value.ExpiresIn = Wire::IntField(body, "expires_in").value_or(0);
    }
    if (done) done(r);
}

} // namespace

IdentityClient::IdentityClient(const ServiceSettings& settings)
    : _settings(settings), _worker(settings.Host, settings.IdentityPort, settings.RequestTimeoutSeconds) {}

void IdentityClient::CreateAccount(const std::string& name, const std::string& password,
                                   Callback<IdentitySession> done) {
    _worker.Post("/accounts", Json{{"name", name}, {"password", password}}.dump(), "",
                 [done](const HttpAnswer& answer) { ReadSession(answer, done); });
}

void IdentityClient::Login(const std::string& name, const std::string& password,
                           Callback<IdentitySession> done) {
    _worker.Post("/login", Json{{"name", name}, {"password", password}}.dump(), "",
                 [done](const HttpAnswer& answer) { ReadSession(answer, done); });
}

void IdentityClient::Logout(const std::string& accessToken, Callback<Done> done) {
    _worker.Post("/logout", "{}", accessToken, [done](const HttpAnswer& answer) {
        Result<Done> r;
        Json body;
        // Success needs a JSON object as the body here too; a 200 with an empty body counts as a
        // failure.
        r.Ok = Check(answer, r, body);
        if (done) done(r);
    });
}

void IdentityClient::GetName(const std::string& userId, const std::string& accessToken,
                             Callback<IdentityProfile> done) {
    std::string path = "/";
    path += Quote(userId);
    path += "?fields=name";
    _worker.Get(std::move(path), accessToken, [done](const HttpAnswer& answer) {
        Result<IdentityProfile> r;
        Json body;
        if ((r.Ok = Check(answer, r, body))) {
            r.Value.Id = Wire::StringField(body, "id").value_or("");
            r.Value.Name = Wire::StringField(body, "name").value_or("");
        }
        if (done) done(r);
    });
}

// Only builds the address and sends nothing. No slash is put before the id, so the settings'
// address has to end with one. Id "42" and size 64 add
// "42/picture?type=square&height=64&width=64".
std::string IdentityClient::PictureUrl(const std::string& userId, int size) const {
    return _settings.IdentityUrl() + Quote(userId) + "/picture?type=square&height=" + std::to_string(size) +
           "&width=" + std::to_string(size);
}

} // namespace Zolt::Online
