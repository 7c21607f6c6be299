#pragma once

namespace Engine {

/// The engine's clock, advanced once per frame by the world.
struct TimeState {
    float time = 0;              // scaled game time at the start of this frame
    float deltaTime = 0;         // scaled duration of this frame
    float unscaledTime = 0;      // real time since start
    float unscaledDeltaTime = 0; // real duration of this frame
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float levelLoadTime = 0; // scaled time when the last scene finished loading
    float maximumDeltaTime = 0.25f;
    long frameCount = 0;
};

/// Static view on the current world's clock.
class Time {
public:
    static float GetTime();
    static float DeltaTime();
    static float UnscaledTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    static float TimeSinceLevelLoad();
};

} // namespace Engine
