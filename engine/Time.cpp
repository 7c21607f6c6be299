/*
 * Reads the current world's clock anew on each call, so a new world needs no reset here.
 */
#include "engine/Time.h"

#include "engine/World.h"

namespace Engine {

static TimeState& Clock() {
    return World::Current().GetTime();
}

float Time::GetTime() {
    return Clock().time;
}
float Time::DeltaTime() {
    return Clock().deltaTime;
}
float Time::UnscaledTime() {
    return Clock().unscaledTime;
}
float Time::UnscaledDeltaTime() {
    return Clock().unscaledDeltaTime;
}
float Time::TimeScale() {
    return Clock().timeScale;
}
// Negative scales become 0. The frame's deltaTime is already computed, so the next Step applies
// it.
void Time::SetTimeScale(float scale) {
    Clock().timeScale = scale < 0 ? 0 : scale;
}
float Time::FixedDeltaTime() {
    return Clock().fixedDeltaTime;
}
float Time::TimeSinceLevelLoad() {
    return Clock().time - Clock().levelLoadTime;
}

} // namespace Engine
