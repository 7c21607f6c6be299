#pragma once

#include "app/Duration.h"
#include "core/Observable.h"

#include <cstdint>

namespace Zolt::Domain {

/// Pause bookkeeping of the match clock, in seconds of game time since the scene loaded.
class PauseTimer : public Quarnix::Core::DomainObject {
public:
    /// One minute in 100-nanosecond ticks.
    static constexpr std::int64_t TicksPerMinute = 600000000;

    explicit PauseTimer(const Duration& duration);

    bool IsRunning = false;
    float RunStartTime = 0;
    float PauseStartTime = 0;
    std::int64_t MatchTimeTicks = 0;

    void StartRun();
    void Pause();
    void Resume();
    void Stop();
    float GetDynamicStartTime() const;

private:
    static float Now();
};

} // namespace Zolt::Domain
