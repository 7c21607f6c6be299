#pragma once

namespace Zolt::Domain {

/// The two clocks of a match.
class GameTime {
public:
    /// Seconds of game time since the scene finished loading. (An online match will read the
    /// realtime service's shared clock here once the net controller exists.)
    static float GetCurrentSceneTime();
    /// The room's accumulated turn pauses online; 0 offline.
    static float GetCurrentTurnPauseTime();
};

} // namespace Zolt::Domain
