/*
 * Drives coroutines one step at a time. Each co_await overload stores in the promise what to wait
 * for, a ready test or a child routine. Advance checks that before it resumes the body.
 */
#include "engine/Routine.h"

#include "engine/Time.h"

namespace Engine {

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    ready = nullptr;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds wait) {
    // The deadline is fixed once: at time 10, a wait of 2 ends with the first Advance at 12 or
    // later.
    float until = Time::GetTime() + wait.Seconds;
    ready = [until] { return Time::GetTime() >= until; };
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime wait) {
    float until = Time::UnscaledTime() + wait.Seconds;
    ready = [until] { return Time::UnscaledTime() >= until; };
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil&& wait) {
    ready = std::move(wait.Condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine&& inner) {
    ready = nullptr;
    child = std::make_unique<Routine>(std::move(inner));
    // Runs the inner routine to its first wait; even if it finishes now, the outer one resumes
    // only at a later Advance.
    child->Advance();
    return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (_handle) _handle.destroy();
        _handle = o._handle;
        // Emptied so that the source's destructor doesn't destroy the same frame again.
        o._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

void Routine::Advance() {
    if (Done()) return;
    auto& p = _handle.promise();
    if (p.child) {
        p.child->Advance();
        if (!p.child->Done()) return;
        p.child.reset();
    } else if (p.ready && !p.ready()) {
        return;
    }
    p.ready = nullptr;
    _handle.resume();
    if (p.error) {
        auto e = p.error;
        p.error = nullptr;
        std::rethrow_exception(e);
    }
}

} // namespace Engine
