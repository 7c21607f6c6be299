/*
 * Runs GET requests and delivers their answers on the thread that steps the world. Start reads a
 * file at once or gives an HTTP fetch its own thread, and each result goes through Post into the
 * shared ready list. OnInput empties that list, fills in the requests and then calls their
 * callbacks. The mutex guards only the ready list and the in-flight count; the request results,
 * _workers and _pending are left to the main thread.
 */
#include "engine/WebRequest.h"

#include "engine/World.h"

#include <httplib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Engine {

namespace {

constexpr const char* kFileScheme = "file://";
constexpr const char* kHttpScheme = "http://";

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string PercentDecode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text. "%20" gives 2 * 16 + 0 = 32, a space; a '%'
        // without two hex digits after it is kept as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = HexValue(text[i + 1]);
            int lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

} // namespace

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) {
    return WebRequestSystem::Current().Start(url);
}

std::string WebRequest::FilePathOf(const std::string& url) {
    if (!StartsWith(url, kFileScheme)) return {};
    std::string rest = url.substr(std::strlen(kFileScheme));
    if (StartsWith(rest, "localhost/")) rest = rest.substr(std::strlen("localhost"));
    if (rest.empty() || rest.front() != '/') return {};
    // Several leading slashes become one. This happens before decoding, so an encoded slash does
    // not count here.
    size_t slashes = rest.find_first_not_of('/');
    if (slashes == std::string::npos) return "/";
    return PercentDecode("/" + rest.substr(slashes));
}

std::string WebRequest::EncodePath(const std::string& path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (char ch : path) {
        // The byte must be unsigned, since a negative char would give wrong indices into hex. 0xC3
        // picks hex[12] and hex[3], so "%C3".
        auto c = static_cast<unsigned char>(ch);
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string WebRequest::FileUrlOf(const std::string& path) {
    return kFileScheme + EncodePath(path);
}

WebRequestSystem::WebRequestSystem() : _shared(std::make_shared<Shared>()) {}

WebRequestSystem::~WebRequestSystem() {
    JoinWorkers();
}

WebRequestSystem& WebRequestSystem::Current() {
    World& world = World::Current();
    if (auto* system = world.GetSystem<WebRequestSystem>()) return *system;
    throw std::logic_error("The engine world has no web request system");
}

std::shared_ptr<WebRequest> WebRequestSystem::Start(const std::string& url) {
    auto request = std::make_shared<WebRequest>(url);
    ++_pending;
    if (StartsWith(url, kFileScheme)) {
        Post(FetchFile(request));
    } else if (StartsWith(url, kHttpScheme)) {
        {
            // Counted before the thread starts, so that WaitForAnswer cannot see zero in flight
            // while this fetch is still to run.
            std::lock_guard lock(_shared->mutex);
            ++_shared->inFlight;
        }
        _workers.emplace_back([this, request] { Post(FetchHttp(request)); }); // joined before the system goes
    } else {
        size_t colon = url.find(':');
        std::string scheme = colon == std::string::npos ? url : url.substr(0, colon);
        Post({request, "Unsupported URL scheme: " + scheme, 0, {}});
    }
    return request;
}

size_t WebRequestSystem::PendingCount() const {
    return _pending;
}

void WebRequestSystem::Post(Answer answer) {
    std::lock_guard lock(_shared->mutex);
    // Only HTTP requests were counted in Start. The count drops under the same lock that adds the
    // answer, so a waiter cannot find both empty in between.
    if (StartsWith(answer.request->Url(), kHttpScheme)) --_shared->inFlight;
    _shared->ready.push_back(std::move(answer));
    _shared->signal.notify_all();
}

bool WebRequestSystem::WaitForAnswer(std::chrono::milliseconds timeout) {
    std::unique_lock lock(_shared->mutex);
    // The predicate handles spurious wakeups and answers that came before the wait. With nothing
    // ready and nothing in flight the call returns false without waiting.
    _shared->signal.wait_for(lock, timeout,
                             [&] { return !_shared->ready.empty() || _shared->inFlight == 0; });
    return !_shared->ready.empty();
}

void WebRequestSystem::OnInput() {
    std::vector<Answer> answers;
    {
        // Taking the whole list under a short lock lets callbacks start requests without deadlock.
        // A file requested there lands in the new list and waits for the next OnInput.
        std::lock_guard lock(_shared->mutex);
        answers.swap(_shared->ready);
    }
    // The whole batch is marked done before the first callback runs, so a callback may read the
    // other requests in it.
    for (Answer& a : answers) {
        WebRequest& r = *a.request;
        r._error = std::move(a.error);
        r._responseCode = a.responseCode;
        r._bytes = std::move(a.bytes);
        r._done = true;
        --_pending;
    }
    for (Answer& a : answers)
        if (a.request->_completed) a.request->_completed(*a.request);
    // Threads whose answer was delivered have ended or are about to.
    if (_pending == 0) JoinWorkers();
}

void WebRequestSystem::OnShutdown() {
    JoinWorkers();
}

// Must be called without the mutex held, because a worker needs it in Post before it can end.
void WebRequestSystem::JoinWorkers() {
    for (auto& t : _workers)
        if (t.joinable()) t.join();
    _workers.clear();
}

WebRequestSystem::Answer WebRequestSystem::FetchFile(std::shared_ptr<WebRequest> request) {
    Answer answer{request, {}, 0, {}};
    std::string path = WebRequest::FilePathOf(request->Url());
    if (path.empty()) {
        answer.error = "Malformed file URL: " + request->Url();
        return answer;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        answer.error = "Cannot read file " + path + ": " + std::strerror(errno);
        return answer;
    }
    answer.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        answer.bytes.clear();
        answer.error = "Cannot read file " + path;
        return answer;
    }
    answer.responseCode = 200;
    return answer;
}

WebRequestSystem::Answer WebRequestSystem::FetchHttp(std::shared_ptr<WebRequest> request) {
    Answer answer{request, {}, 0, {}};
    const std::string& url = request->Url();
    size_t pathStart = url.find('/', std::strlen(kHttpScheme));
    std::string origin = pathStart == std::string::npos ? url : url.substr(0, pathStart);
    std::string path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    if (origin.size() <= std::strlen(kHttpScheme)) {
        answer.error = "Malformed URL: " + url;
        return answer;
    }
    // Runs on a worker thread, where an escaping exception would end the process, so it becomes
    // the error text.
    try {
        httplib::Client client(origin);
        client.set_connection_timeout(10, 0);
        client.set_read_timeout(30, 0);
        client.set_write_timeout(10, 0);
        auto result = client.Get(path.c_str());
        if (!result) {
            answer.error = "Cannot connect to destination host (" + httplib::to_string(result.error()) + ")";
            return answer;
        }
        answer.responseCode = result->status;
        // A status of 400 or more keeps its code but delivers no body; lower ones, redirects
        // included, count as success.
        if (result->status >= 400) {
            answer.error = "HTTP/1.1 " + std::to_string(result->status);
            if (!result->reason.empty()) answer.error += " " + result->reason;
            return answer;
        }
        answer.bytes.assign(result->body.begin(), result->body.end());
    } catch (const std::exception& e) {
        answer.error = std::string("Request failed: ") + e.what();
    }
    return answer;
}

} // namespace Engine
