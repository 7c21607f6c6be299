/*
 * Runs a tween as a component on its target, advanced by the engine's Update. Start attaches it
 * with a 0-to-1 curve, and Update maps elapsed time onto that curve, calling begin, update and
 * complete in that order. Stop and Update share the done flag, so a tween ends once.
 */
#include "utils/Tween.h"

#include "engine/Time.h"
#include "engine/World.h"

#include <algorithm>

namespace Quarnix::Utils {

Tween* Tween::Start(Engine::GameObject* target, Settings settings) {
    if (!settings.Kind.empty())
        for (Tween* running : target->GetComponents<Tween>())
            if (running->Kind() == settings.Kind) running->Stop();
    auto* tween = target->AddComponent<Tween>();
    EaseType ease = settings.Ease;
    // The 1000 steps are nominal: seek takes a fraction, so the real duration comes from the
    // settings' Time.
    tween->_curve = tweeny::from(0.0f).to(1.0f).during(1000).via(
        [ease](float p, float a, float b) { return a + (b - a) * Easing::Evaluate(ease, p); });
    tween->_settings = std::move(settings);
    return tween;
}

void Tween::StopAll(Engine::GameObject* target) {
    for (Tween* running : target->GetComponents<Tween>())
        running->Stop();
}

void Tween::Stop() {
    if (_done) return;
    _done = true;
    Engine::Destroy(this);
}

void Tween::Update() {
    if (_done) return;
    _elapsed += _settings.IgnoreTimeScale ? Engine::Time::UnscaledDeltaTime() : Engine::Time::DeltaTime();
    if (_elapsed < _settings.Delay) return;
    if (!_begun) {
        _begun = true;
        if (_settings.OnBegin) _settings.OnBegin();
    }
    // With Delay 0.5 and Time 2, an elapsed 1.5 gives 0.5; a Time of 0 jumps straight to 1.
    float progress =
        _settings.Time > 0 ? std::clamp((_elapsed - _settings.Delay) / _settings.Time, 0.0f, 1.0f) : 1;
    float eased = _curve.seek(progress, true);
    if (_settings.OnUpdate) _settings.OnUpdate(eased);
    if (progress >= 1) {
        _done = true;
        Engine::Destroy(this);
        if (_settings.OnComplete) _settings.OnComplete(_settings.Id);
    }
}

} // namespace Quarnix::Utils
