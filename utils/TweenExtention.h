#pragma once

#include "utils/Easing.h"
#include "utils/TweenManager.h"

#include "engine/GameObject.h"
#include "engine/Math.h"

#include <functional>

namespace Quarnix::Utils {

/// Tweens of scene objects. The forms with a token answer when the tween completes, and with a
/// fault when it vanishes first (TweenManager). Times are seconds of game time.
class TweenExtention {
public:
    /// Eases a number from `from` to `to` over `time` after `delay`, handing each value to
    /// `updateMethod`; the tween lives on `target`. With `ignoreTimeScale` it runs on real time and
    /// moves while the game is paused.
    static void ValueTo(Engine::GameObject* target, float from, float to, EaseType easeType, float time,
                        float delay, std::function<void(float)> updateMethod, bool ignoreTimeScale = false);

    /// To a world position.
    static TweenToken MoveToWithAsyncToken(Engine::GameObject* target, Engine::Vector3 position, float time,
                                           float delay, EaseType easeType = EaseType::EaseOutExpo);
    static TweenToken ScaleToWithAsyncToken(Engine::GameObject* target, Engine::Vector3 scale, float time,
                                            float delay);
    /// Swings the scale out by `amount` and back to where it started.
    static TweenToken PunchScaleWithAsync(Engine::GameObject* target, Engine::Vector3 amount, float time,
                                          float delay);
    /// Fades the whole subtree (SceneObjectsExtentions::SetAlpha); with no delay `fromAlpha` is set at once.
    static TweenToken FadeFromToWithAsyncToken(Engine::GameObject* target, float fromAlpha, float toAlpha,
                                               float time, float delay);
    /// To a position local to the parent.
    static void MoveToLocal(Engine::GameObject* target, Engine::Vector3 position, float time, float delay);

    /// Whether a tween runs on the object.
    static bool IsPlayedTween(const Engine::GameObject* target);
    /// Ends every tween on the object without completing it.
    static void Stop(Engine::GameObject* target);
};

} // namespace Quarnix::Utils
