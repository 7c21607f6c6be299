#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Zolt::Server {

/// A fixed number of threads that run posted tasks in order, with a bounded queue: a task that
/// finds the queue full is refused at once (the caller answers "busy") instead of piling up.
class WorkerPool {
public:
    WorkerPool(int threads, std::size_t queueLength) : _queueLength(queueLength) {
        for (int i = 0; i < threads; ++i)
            _threads.emplace_back([this] { Work(); });
    }
    ~WorkerPool() { Stop(); }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// False when the queue is full or the pool has stopped; the task is then not run.
    bool TryPost(std::function<void()> task) {
        {
            std::lock_guard lock(_mutex);
            if (_stopping || _queue.size() >= _queueLength) return false;
            _queue.push_back(std::move(task));
        }
        _wake.notify_one();
        return true;
    }

    /// Lets the running tasks end, drops the waiting ones and joins the threads.
    void Stop() {
        std::deque<std::function<void()>> dropped;
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
            dropped.swap(_queue);
        }
        _wake.notify_all();
        for (std::thread& t : _threads)
            if (t.joinable()) t.join();
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
                if (_stopping) return;
                task = std::move(_queue.front());
                _queue.pop_front();
            }
            task();
        }
    }

    std::size_t _queueLength;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _queue;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

} // namespace Zolt::Server
