/*
 * Answers match time from replaceable sources kept in one static, falling back to the engine's
 * scene time and a zero pause.
 */
#include "match/GameTime.h"

#include "engine/Time.h"

namespace Zolt::Domain {

GameTime::Sources& GameTime::Installed() {
    static Sources sources;
    return sources;
}

void GameTime::SetSharedClock(SharedClock clock, std::function<float()> turnPause) {
    // Both sources are replaced together; passing empty functions restores the fallbacks.
    Installed() = {std::move(clock), std::move(turnPause)};
}

float GameTime::GetCurrentSceneTime() {
    if (const auto& clock = Installed().Clock)
        if (std::optional<double> shared = clock()) return static_cast<float>(*shared);
    return Engine::Time::TimeSinceLevelLoad();
}

float GameTime::GetCurrentTurnPauseTime() {
    if (const auto& pause = Installed().TurnPause) return pause();
    return 0;
}

} // namespace Zolt::Domain
