#include "match/GameTime.h"

#include "engine/Time.h"

namespace Zolt::Domain {

float GameTime::GetCurrentSceneTime() {
    return Engine::Time::TimeSinceLevelLoad();
}

float GameTime::GetCurrentTurnPauseTime() {
    return 0;
}

} // namespace Zolt::Domain
