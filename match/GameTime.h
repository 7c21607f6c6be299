#pragma once

#include <functional>
#include <optional>

namespace Zolt::Domain {

/// The two clocks of a match.
class GameTime {
public:
    /// Seconds of game time since the scene finished loading, or the realtime service's shared
    /// clock while an online match is in its room.
    static float GetCurrentSceneTime();
    /// The room's accumulated turn pauses online; 0 offline.
    static float GetCurrentTurnPauseTime();

    /// The online clock, installed by the online layer: answers the shared time while it applies
    /// (in a room) and none otherwise; `turnPause` answers the room's turn pause.
    using SharedClock = std::function<std::optional<double>()>;
    static void SetSharedClock(SharedClock clock, std::function<float()> turnPause);

private:
    struct Sources {
        SharedClock Clock;
        std::function<float()> TurnPause;
    };
    static Sources& Installed();
};

} // namespace Zolt::Domain
