#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace Zolt::Server {

/// Slots for password hashing. One Argon2id hash at the shipped cost takes 64 MiB and most of a
/// core for some 60 ms, so the hashes running at once are capped (about one per core): peak
/// memory is the slots times one hash. A sign-in that finds every slot taken waits in a short
/// queue for at most a deadline; when the queue is full, or the deadline passes, it is refused at
/// once and its caller answers "busy, try again" instead of piling up behind the others.
class HashingPool {
public:
    HashingPool(int slots, std::size_t queueLength, std::chrono::milliseconds maxWait)
        : _free(slots < 1 ? 1 : slots), _queueLength(queueLength), _maxWait(maxWait) {}

    /// Runs `work` in a slot and answers true, or false without running it.
    template <class Work> bool Run(Work&& work) {
        if (!Acquire()) return false;
        struct Release {
            HashingPool& Pool;
            ~Release() { Pool.Give(); }
        } release{*this};
        work();
        return true;
    }

    /// Sign-ins waiting for a slot now.
    std::size_t Waiting() {
        std::lock_guard lock(_mutex);
        return _waiting;
    }

private:
    bool Acquire() {
        std::unique_lock lock(_mutex);
        if (_free > 0 && _waiting == 0) {
            --_free;
            return true;
        }
        if (_waiting >= _queueLength) return false;
        ++_waiting;
        bool got = _freed.wait_for(lock, _maxWait, [this] { return _free > 0; });
        --_waiting;
        if (!got) return false;
        --_free;
        return true;
    }
    void Give() {
        {
            std::lock_guard lock(_mutex);
            ++_free;
        }
        _freed.notify_one();
    }

    std::mutex _mutex;
    std::condition_variable _freed;
    int _free;
    std::size_t _waiting = 0;
    std::size_t _queueLength;
    std::chrono::milliseconds _maxWait;
};

} // namespace Zolt::Server
