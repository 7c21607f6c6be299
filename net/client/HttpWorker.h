#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Zolt::Online {

/// What an HTTP request brought back: the status (0 when there was no answer at all), the body,
/// and the transport's reason when there was no answer.
struct HttpAnswer {
    int Status = 0;
    std::string Body;
    std::string TransportError;
};

/// Runs HTTP requests one after another on its own thread and hands the answers back on the
/// thread that calls `Dispatch`, in the order the requests were made.
class HttpWorker {
public:
    using Done = std::function<void(const HttpAnswer&)>;

    HttpWorker(std::string host, int port, double timeoutSeconds);
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void Post(std::string path, std::string body, std::string bearer, Done done);
    void Get(std::string path, std::string bearer, Done done);

    /// Runs the callbacks of the answers that have arrived; returns how many ran.
    int Dispatch();
    /// Waits until an answer is ready to dispatch or nothing is in flight, at most `timeout`.
    bool WaitForAnswer(std::chrono::milliseconds timeout);
    /// Requests made and not yet dispatched.
    std::size_t Pending() const { return _pending; }

private:
    struct Job {
        bool IsPost = false;
        std::string Path;
        std::string Body;
        std::string Bearer;
        Done Callback;
    };
    struct Finished {
        HttpAnswer Answer;
        Done Callback;
    };
    void Enqueue(Job job);
    void Loop();

    std::string _host;
    int _port;
    double _timeout;
    std::mutex _mutex;
    std::condition_variable _work;
    std::condition_variable _answered;
    std::deque<Job> _jobs;
    std::vector<Finished> _finished;
    bool _stopping = false;
    std::size_t _pending = 0; // touched only by the dispatching thread
    std::thread _thread;
};

} // namespace Zolt::Online
