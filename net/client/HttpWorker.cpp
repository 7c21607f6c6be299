/*
 * Passes HTTP jobs to one thread and their answers back through two queues under `_mutex`. `Loop`
 * sends one job at a time, which keeps the answers in request order, and `Dispatch` runs the
 * callbacks. `_pending` is changed without the lock, so requests and `Dispatch` must stay on the
 * same thread.
 */
#include "net/client/HttpWorker.h"

#include <httplib.h>

namespace Zolt::Online {

// `_thread` is the last member, so everything `Loop` uses exists before it starts.
HttpWorker::HttpWorker(std::string host, int port, double timeoutSeconds)
    : _host(std::move(host)), _port(port), _timeout(timeoutSeconds), _thread([this] { Loop(); }) {}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    // The join waits for a request in progress. Queued jobs are dropped and their callbacks do not
    // run.
    _work.notify_all();
    _thread.join();
}

void HttpWorker::Post(std::string path, std::string body, std::string bearer, Done done) {
    Enqueue(Job{true, std::move(path), std::move(body), std::move(bearer), std::move(done)});
}

void HttpWorker::Get(std::string path, std::string bearer, Done done) {
    Enqueue(Job{false, std::move(path), {}, std::move(bearer), std::move(done)});
}

void HttpWorker::Enqueue(Job job) {
    ++_pending;
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _work.notify_one();
}

void HttpWorker::Loop() {
    httplib::Client client(_host, _port);
    auto seconds = static_cast<time_t>(_timeout);
    // The fraction goes into microseconds: 2.5 seconds become 2 and 500000.
    auto micros = static_cast<time_t>((_timeout - static_cast<double>(seconds)) * 1e6);
    client.set_connection_timeout(seconds, micros);
    client.set_read_timeout(seconds, micros);
    client.set_write_timeout(seconds, micros);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    while (true) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _work.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_stopping) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        httplib::Headers headers;
        if (!job.Bearer.empty()) headers.emplace("Authorization", "Bearer " + job.Bearer);
        auto result = job.IsPost ? client.Post(job.Path, headers, job.Body, "application/json")
                                 : client.Get(job.Path, headers);
        HttpAnswer answer;
        if (result) {
            answer.Status = result->status;
            answer.Body = std::move(result->body);
        } else {
            // `Status` stays 0, which the clients read as no answer.
            answer.TransportError = httplib::to_string(result.error());
        }
        {
            std::lock_guard lock(_mutex);
            _finished.push_back(Finished{std::move(answer), std::move(job.Callback)});
        }
        _answered.notify_all();
    }
}

int HttpWorker::Dispatch() {
    std::vector<Finished> ready;
    {
        std::lock_guard lock(_mutex);
        // The callbacks run without the lock, so they may post new requests; `Enqueue` would
        // otherwise deadlock.
        ready.swap(_finished);
    }
    for (Finished& f : ready) {
        --_pending;
        if (f.Callback) f.Callback(f.Answer);
    }
    return static_cast<int>(ready.size());
}

bool HttpWorker::WaitForAnswer(std::chrono::milliseconds timeout) {
    std::unique_lock lock(_mutex);
    // With nothing pending no answer can come, so it returns without waiting.
    if (_pending == 0) return !_finished.empty();
    return _answered.wait_for(lock, timeout, [this] { return !_finished.empty(); });
}

} // namespace Zolt::Online
