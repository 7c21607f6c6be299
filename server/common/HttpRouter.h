#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

/// The server's own view of HTTP, apart from whatever serves the sockets:
///   Request / Response   one parsed request and the answer a handler fills in
///   Router               routes by method and path (an exact path or a regular expression that must
///                        match the whole path), and the service's own JSON shape for errors that no
///                        handler answers (unknown path, wrong method, too large, busy, failure)
///   ParseQuery           "a=1&b=x%20y" into its decoded pairs
/// Handlers run on a worker thread of the serving layer; one router serves many requests at once,
/// so handlers share nothing but what they capture and that must be thread-safe.
namespace Zolt::Server::Http {

/// Lowercase, so header names compare as HTTP wants them to (case-insensitive).
std::string Lower(std::string text);

/// The pairs of a query string, '+' and %XX decoded; a pair without '=' has an empty value.
std::multimap<std::string, std::string> ParseQuery(const std::string& query);

struct Request {
    std::string Method; // "GET", "POST", ...
    std::string Path;   // without the query
    std::string Body;
    std::string RemoteAddr;
    std::map<std::string, std::string> Headers; // names in lowercase
    std::multimap<std::string, std::string> Params;
    std::vector<std::string> Matches; // of a pattern route: [0] the path, then the groups

    /// The header's value, empty when absent (any case of `name`).
    std::string Header(const std::string& name) const;
    bool HasParam(const std::string& name) const { return Params.count(name) > 0; }
    /// The first value of the parameter, empty when absent.
    std::string Param(const std::string& name) const;
};

struct Response {
    int Status = 200;
    std::string Body;
    std::string ContentType;
    std::vector<std::pair<std::string, std::string>> Headers;

    void SetHeader(const std::string& name, const std::string& value);
    void SetContent(std::string body, std::string contentType);
};

/// Writes an error in the service's JSON shape: status, a short machine code, a readable message.
using ErrorWriter =
    std::function<void(Response& res, int status, const std::string& code, const std::string& message)>;

using Handler = std::function<void(const Request& req, Response& res)>;

class Router {
public:
    explicit Router(ErrorWriter writeError);

    /// `pattern` is an exact path, or, when it holds any of ()[]{}|*+?\, a regular expression that
    /// must match the whole path; its groups land in Request::Matches.
    void Get(const std::string& pattern, Handler handler) { Add("GET", pattern, std::move(handler)); }
    void Post(const std::string& pattern, Handler handler) { Add("POST", pattern, std::move(handler)); }

    /// Runs the route for the request (filling `req.Matches`), or answers 404 / 405 in the
    /// service's shape. A handler that throws answers 500 ("internal"), or 503 ("unavailable") when
    /// it threw Unavailable. An answer left without a body gets the error shape of its status.
    void Handle(Request& req, Response& res) const;

    /// An error answer in this service's shape.
    void Fail(Response& res, int status, const std::string& code, const std::string& message) const;

private:
    struct Route {
        std::string Method;
        std::string Path;
        std::optional<std::regex> Pattern;
        Handler Run;
    };
    void Add(const std::string& method, const std::string& pattern, Handler handler);

    ErrorWriter _writeError;
    std::vector<Route> _routes;
};

/// Thrown by a handler (or what it calls) when the service cannot do the work now but will again
/// (a full disk, a store that does not answer): the router answers 503 "unavailable".
class Unavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Zolt::Server::Http
