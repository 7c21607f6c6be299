#pragma once

#include "core/MonoLog.h"
#include "core/MonoLogChannel.h"

#include <functional>
#include <stdexcept>
#include <vector>

namespace Quarnix::Core {

/// A pair of callbacks for a token: result on success, fault on failure.
template <class T> class Responder {
public:
    using Callback = std::function<void(T*)>;

    Responder(Callback result, Callback fault)
        : result(std::move(result)), fault(std::move(fault)), _id(++NextId()) {}
    explicit Responder(Callback result) : Responder(std::move(result), nullptr) {}

    Callback result;
    Callback fault;

    /// Copies of one responder are the same responder.
    bool operator==(const Responder& o) const { return _id == o._id; }

private:
    static unsigned long& NextId() {
        static unsigned long id = 0;
        return id;
    }
    unsigned long _id;
};

/// A one-shot promise owned by a command: its responders are called once when the command finishes.
template <class T> class AsyncToken {
public:
    void AddResponder(const Responder<T>& responder) {
        if (_lockResponders) {
            MonoLog::LogWarning(MonoLogChannel::Core, "Add responder on fire response");
            return;
        }
        _responders.push_back(responder);
    }
    void RemoveResponder(const Responder<T>& responder) {
        if (_lockResponders) {
            MonoLog::LogWarning(MonoLogChannel::Core, "Remove responder on fire response");
            return;
        }
        for (auto it = _responders.begin(); it != _responders.end(); ++it)
            if (*it == responder) {
                _responders.erase(it);
                return;
            }
    }

    /// Calls every result callback in order; one that throws is logged and the rest still run.
    void FireResponse() {
        _lockResponders = true;
        for (auto& r : _responders) {
            try {
                if (!r.result) throw std::logic_error("Responder without a result callback");
                r.result(_command);
            } catch (const std::exception& e) {
                MonoLog::LogException(e);
            } catch (...) {
                MonoLog::LogException(std::runtime_error("unknown exception in a result callback"));
            }
        }
        _lockResponders = false;
    }
    /// Calls every fault callback in order, unguarded: an exception stops the rest and leaves the
    /// token locked.
    void FireFault() {
        _lockResponders = true;
        for (auto& r : _responders)
            if (r.fault) r.fault(_command);
        _lockResponders = false;
    }

    size_t ResponderCount() const { return _responders.size(); }
    void SetCommand(T* command) { _command = command; }

private:
    std::vector<Responder<T>> _responders;
    T* _command = nullptr;
    bool _lockResponders = false;
};

} // namespace Quarnix::Core
