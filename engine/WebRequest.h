#pragma once

#include "engine/EngineSystem.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Engine {

/// One asynchronous GET of a `file://` or `http://` address. The answer (the bytes, or an
/// error text) arrives on the main thread, in the input phase of a later frame; until then
/// `IsDone` is false. A routine that holds the request waits with a named `WaitUntil` whose test
/// reads `IsDone` through a plain pointer (see ShippedConfigFetch in data/StreamingConfig.h).
class WebRequest {
public:
    using Completed = std::function<void(WebRequest&)>;

    /// Starts the fetch at once. Needs a world (the answers are delivered by its frame loop).
    static std::shared_ptr<WebRequest> Get(const std::string& url);

    const std::string& Url() const { return _url; }
    bool IsDone() const { return _done; }
    /// Empty on success; otherwise why the fetch failed ("HTTP/1.1 404 Not Found", ...).
    const std::string& Error() const { return _error; }
    bool HasError() const { return !_error.empty(); }
    /// The HTTP status (200 for a file that was read), 0 when there was no answer.
    int ResponseCode() const { return _responseCode; }
    const std::vector<std::uint8_t>& Bytes() const { return _bytes; }
    std::string Text() const { return std::string(_bytes.begin(), _bytes.end()); }
    /// Called on the main thread when the answer is delivered (after `IsDone` turns true).
    void OnCompleted(Completed callback) { _completed = std::move(callback); }

    /// The file a `file://` address names: "file:///a/b" and "file:////a/b" give "/a/b",
    /// "file://localhost/a" gives "/a"; %XX escapes are decoded. Empty when it is no file address.
    static std::string FilePathOf(const std::string& url);
    /// The `file://` address of an absolute path: every byte but letters, digits, "-._~" and "/" is
    /// percent-encoded, so that FilePathOf gives the path back whatever its folders are called.
    static std::string FileUrlOf(const std::string& path);
    /// The path with those bytes percent-encoded ("/a b%" gives "/a%20b%25").
    static std::string EncodePath(const std::string& path);

    explicit WebRequest(std::string url) : _url(std::move(url)) {}

private:
    friend class WebRequestSystem;

    std::string _url;
    bool _done = false;
    std::string _error;
    int _responseCode = 0;
    std::vector<std::uint8_t> _bytes;
    Completed _completed;
};

/// The engine system that runs web requests: files are read at once, HTTP fetches run on a
/// worker thread each; every answer is handed over in the next input phase of the frame loop.
class WebRequestSystem : public EngineSystem {
public:
    WebRequestSystem();
    ~WebRequestSystem() override;

    /// The system of the current world.
    static WebRequestSystem& Current();

    std::shared_ptr<WebRequest> Start(const std::string& url);
    /// Requests started and not yet delivered.
    size_t PendingCount() const;
    /// Blocks until an answer is waiting for delivery (or none is in flight), at most `timeout`.
    /// Returns true when an answer is waiting. Headless tools and tests use it instead of sleeping.
    bool WaitForAnswer(std::chrono::milliseconds timeout);

    void OnInput() override;
    void OnShutdown() override;

private:
    struct Answer {
        std::shared_ptr<WebRequest> request;
        std::string error;
        int responseCode = 0;
        std::vector<std::uint8_t> bytes;
    };
    struct Shared {
        std::mutex mutex;
        std::condition_variable signal;
        std::vector<Answer> ready;
        size_t inFlight = 0;
    };

    void Post(Answer answer);
    static Answer FetchFile(std::shared_ptr<WebRequest> request);
    static Answer FetchHttp(std::shared_ptr<WebRequest> request);
    void JoinWorkers();

    std::shared_ptr<Shared> _shared;
    std::vector<std::thread> _workers;
    size_t _pending = 0; // started on the main thread and not yet delivered
};

} // namespace Engine
