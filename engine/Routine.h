#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace Engine {

/// Id of a routine started by a component; 0 is none.
using RoutineId = unsigned long;

/// Waits handed to co_await inside a routine.
struct NextFrame {};
/// Scaled game time; a time scale of 0 holds the routine.
struct WaitForSeconds {
    float Seconds;
};
struct WaitForSecondsRealtime {
    float Seconds;
};
/// GCC 12 destroys non-trivial temporaries of a co_await expression twice: keep a WaitUntil
/// (or a nested Routine) in a named local and `co_await std::move(local)`.
struct WaitUntil {
    std::function<bool()> Condition;
};

/// A multi-frame routine: a coroutine that a component starts and the engine resumes
/// once per frame when its wait is over. It stops when its component is destroyed.
class Routine {
public:
    struct promise_type {
        std::function<bool()> ready; // empty: resume on the next pass
        std::unique_ptr<Routine> child;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitForSeconds wait);
        std::suspend_always await_transform(WaitForSecondsRealtime wait);
        std::suspend_always await_transform(WaitUntil&& wait);
        std::suspend_always await_transform(Routine&& inner);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Done() const { return !_handle || _handle.done(); }
    /// Runs the routine up to its next wait if its current wait is over. Rethrows what the routine threw.
    void Advance();

private:
    Handle _handle{};
};

} // namespace Engine
