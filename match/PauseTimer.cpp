/*
 * Keeps the start of the run on the level clock and takes a pause out by moving that start later.
 */
#include "match/PauseTimer.h"

#include "engine/Time.h"

#include <algorithm>

namespace Zolt::Domain {

float PauseTimer::Now() {
    return Engine::Time::TimeSinceLevelLoad();
}

PauseTimer::PauseTimer(const Duration& duration)
    : IsRunning(true), RunStartTime(Now()),
      MatchTimeTicks(static_cast<std::int64_t>(duration.Minutes) * TicksPerMinute) {}

void PauseTimer::StartRun() {
    IsRunning = true;
    RunStartTime = Now();
}

void PauseTimer::Pause() {
    PauseStartTime = Now();
}

void PauseTimer::Resume() {
    // Started at 10, paused at 25, resumed at 40: the start becomes 25, preserving the 15 seconds
    // run.
    RunStartTime = Now() - std::max(0.0f, PauseStartTime - RunStartTime);
}

void PauseTimer::Stop() {
    IsRunning = false;
}

float PauseTimer::GetDynamicStartTime() const {
    return IsRunning ? RunStartTime : RunStartTime + Now() - PauseStartTime;
}

} // namespace Zolt::Domain
