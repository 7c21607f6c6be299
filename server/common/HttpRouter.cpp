/*
 * Picks the handler that answers a request and gives every miss one error shape. Handle tries the
 * routes in the order Add stored them, runs the first whose path and method both fit, and turns a
 * miss, a standard exception or an empty error answer into a call of the ErrorWriter from the
 * constructor. Handle takes no lock, so the routes must all be added before requests run on
 * several threads.
 */
#include "server/common/HttpRouter.h"

#include <algorithm>
#include <cctype>

namespace Zolt::Server::Http {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A '%' without two hex digits after it is copied as it stands, so bad input never fails: "%41"
// gives 4 * 16 + 1 = 65, 'A', while "%4" and "%zz" come out unchanged.
std::string Decode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

const char* ReasonOf(int status) {
    switch (status) {
    case 400:
        return "The request is not valid";
    case 401:
        return "Sign in first";
    case 403:
        return "This is not allowed for this account";
    case 404:
        return "Nothing is served at this path";
    case 405:
        return "This path does not take this method";
    case 408:
        return "The request came too slowly; send it again at once";
    case 413:
        return "The request is too large";
    case 429:
        return "Too many requests, slow down";
    case 503:
        return "The service is busy; try again shortly";
    default:
        return "The request failed";
    }
}

// Handle pairs this with ReasonOf, so a status added to one table needs its entry in the other.
const char* CodeOf(int status) {
    switch (status) {
    case 400:
        return "bad_request";
    case 401:
        return "unauthorized";
    case 403:
        return "forbidden";
    case 404:
        return "not_found";
    case 405:
        return "method_not_allowed";
    case 408:
        return "timeout";
    case 413:
        return "too_large";
    case 429:
        return "too_many_requests";
    case 503:
        return "unavailable";
    default:
        return "internal";
    }
}

} // namespace

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values, so the lambda takes each byte as unsigned
    // char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::multimap<std::string, std::string> ParseQuery(const std::string& query) {
    std::multimap<std::string, std::string> params;
    std::size_t start = 0;
    // After a trailing '&', as in "a=1&", start equals the size; the last pair is then empty and
    // skipped.
    while (start <= query.size()) {
        std::size_t amp = query.find('&', start);
        std::string pair = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        if (!pair.empty()) {
            std::size_t eq = pair.find('=');
            // Splitting comes before decoding, so an encoded '&' stays inside its value:
            // "a=b%26c=d" gives a the value "b&c=d", cut at the first '='.
            params.emplace(Decode(pair.substr(0, eq)),
                           eq == std::string::npos ? std::string() : Decode(pair.substr(eq + 1)));
        }
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return params;
}

std::string Request::Header(const std::string& name) const {
    auto it = Headers.find(Lower(name));
    return it == Headers.end() ? std::string() : it->second;
}

std::string Request::Param(const std::string& name) const {
    auto it = Params.find(name);
    return it == Params.end() ? std::string() : it->second;
}

void Response::SetHeader(const std::string& name, const std::string& value) {
    // A name already there, in any case, keeps its place and spelling and takes the new value.
    for (auto& [n, v] : Headers)
        if (Lower(n) == Lower(name)) {
            v = value;
            return;
        }
    Headers.emplace_back(name, value);
}

void Response::SetContent(std::string body, std::string contentType) {
    Body = std::move(body);
    ContentType = std::move(contentType);
}

Router::Router(ErrorWriter writeError) : _writeError(std::move(writeError)) {}

void Router::Add(const std::string& method, const std::string& pattern, Handler handler) {
    Route route{method, pattern, std::nullopt, std::move(handler)};
    // The expression is compiled once, here, so a malformed one throws std::regex_error from Add
    // and not during a request. A '.' alone does not make a pattern: "/a.b" is compared exactly.
    if (pattern.find_first_of("()[]{}|*+?\\") != std::string::npos) route.Pattern.emplace(pattern);
    _routes.push_back(std::move(route));
}

void Router::Fail(Response& res, int status, const std::string& code, const std::string& message) const {
    _writeError(res, status, code, message);
}

void Router::Handle(Request& req, Response& res) const {
    bool pathKnown = false;
    const Route* chosen = nullptr;
    std::smatch match;
    for (const Route& route : _routes) {
        bool matches =
            route.Pattern ? std::regex_match(req.Path, match, *route.Pattern) : route.Path == req.Path;
        if (!matches) continue;
        // Remembered even when the method differs: a POST to a path that has only a GET route ends
        // as 405, an unknown path as 404.
        pathKnown = true;
        if (route.Method != req.Method) continue;
        chosen = &route;
        req.Matches.clear();
        if (route.Pattern)
            for (const auto& group : match)
                req.Matches.push_back(group.str());
        else
            req.Matches.push_back(req.Path);
        break;
    }
    if (!chosen) {
        int status = pathKnown ? 405 : 404;
        return Fail(res, status, CodeOf(status), ReasonOf(status));
    }
    // Unavailable derives from std::runtime_error, so its catch must stand first. Its text is sent
    // to the client; that of other exceptions is not.
    try {
        chosen->Run(req, res);
    } catch (const Unavailable& e) {
        // Drops whatever the handler had filled in before it threw.
        res = Response{};
        res.SetHeader("Retry-After", "5");
        return Fail(res, 503, "unavailable", e.what());
    } catch (const std::exception&) {
        res = Response{};
        return Fail(res, 500, "internal", ReasonOf(500));
    }
    if (res.Body.empty() && res.Status >= 400)
        Fail(res, res.Status, CodeOf(res.Status), ReasonOf(res.Status));
}

} // namespace Zolt::Server::Http
