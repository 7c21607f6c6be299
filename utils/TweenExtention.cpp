/*
 * Builds tween settings for moves, scales, punches, fades and plain values, then starts them on
 * the target. Transform tweens read their start value in OnBegin and share it with OnUpdate, so
 * after a delay they set out from wherever the object is by then. The token forms go through
 * StartWithToken, which registers with TweenManager before the tween starts, so completion can
 * find the token by id. World and local moves share the kind "move", and scaling and punching
 * share "scale", so within each pair a new tween replaces the running one.
 */
#include "utils/TweenExtention.h"

#include "utils/SceneObjectUtils.h"
#include "utils/Tween.h"

#include <memory>

namespace Quarnix::Utils {

using Engine::GameObject;
using Engine::Vector3;

namespace {

/// A tween whose completion answers a new token kept by the manager.
TweenToken StartWithToken(GameObject* target, Tween::Settings settings) {
    auto token = std::make_shared<Core::AsyncToken<GameObject>>();
    // The id has to be stored before the settings are moved into the tween, because completion
    // hands it back to look up the token.
    settings.Id = TweenManager::Instance()->RegisterTween(token, target);
    settings.OnComplete = [](int id) {
        if (TweenManager::Exists()) TweenManager::Instance()->OnTweenComplete(id);
    };
    Tween::Start(target, std::move(settings));
    return token;
}

/// A tween that eases one vector of the object's transform from where it is when the delay is over
/// to `end`.
Tween::Settings VectorTween(GameObject* target, std::string kind, Vector3 end, float time, float delay,
                            EaseType ease, Vector3 (Engine::Transform::*read)() const,
                            void (Engine::Transform::*write)(Vector3)) {
    // The two callbacks are separate closures, so the start value lives in storage they own
    // jointly. It is filled by OnBegin, which Tween calls before the first OnUpdate.
    auto from = std::make_shared<Vector3>();
    Engine::Ref<GameObject> object = target;
    Tween::Settings s;
    s.Kind = std::move(kind);
    s.Time = time;
    s.Delay = delay;
    s.Ease = ease;
    s.OnBegin = [from, object, read] {
        if (object) *from = (object->GetTransform().*read)();
    };
    // Moving x from 2 to 10, an eased value of 0.25 gives 2 + 8 * 0.25 = 4.
    s.OnUpdate = [from, object, write, end](float eased) {
        if (object) (object->GetTransform().*write)(*from + (end - *from) * eased);
    };
    return s;
}

} // namespace

void TweenExtention::ValueTo(GameObject* target, float from, float to, EaseType easeType, float time,
                             float delay, std::function<void(float)> updateMethod, bool ignoreTimeScale) {
    Tween::Settings s;
    s.IgnoreTimeScale = ignoreTimeScale;
    s.Time = time;
    s.Delay = delay;
    s.Ease = easeType;
    // From 10 to 20, an eased value of 0.5 hands over 15. With an empty updateMethod the tween
    // just runs out its time.
    s.OnUpdate = [from, to, update = std::move(updateMethod)](float eased) {
        if (update) update(from + (to - from) * eased);
    };
    Tween::Start(target, std::move(s));
}

TweenToken TweenExtention::MoveToWithAsyncToken(GameObject* target, Vector3 position, float time, float delay,
                                                EaseType easeType) {
    return StartWithToken(target, VectorTween(target, "move", position, time, delay, easeType,
                                              &Engine::Transform::Position, &Engine::Transform::SetPosition));
}

TweenToken TweenExtention::ScaleToWithAsyncToken(GameObject* target, Vector3 scale, float time, float delay) {
    return StartWithToken(target,
                          VectorTween(target, "scale", scale, time, delay, EaseType::EaseOutExpo,
                                      &Engine::Transform::LocalScale, &Engine::Transform::SetLocalScale));
}

TweenToken TweenExtention::PunchScaleWithAsync(GameObject* target, Vector3 amount, float time, float delay) {
    auto rest = std::make_shared<Vector3>();
    Engine::Ref<GameObject> object = target;
    Tween::Settings s;
    s.Kind = "scale";
    s.Time = time;
    s.Delay = delay;
    s.Ease = EaseType::Punch;
    s.OnBegin = [rest, object] {
        if (object) *rest = object->GetTransform().LocalScale();
    };
    // Each step is computed from the captured scale, not the current one, so swings don't
    // accumulate: a rest of 1, an amount of 0.2 and a swing of 0.5 give 1.1, and a swing of 0
    // gives the rest scale again.
    s.OnUpdate = [rest, amount, object](float swing) {
        if (object) object->GetTransform().SetLocalScale(*rest + amount * swing);
    };
    return StartWithToken(target, std::move(s));
}

TweenToken TweenExtention::FadeFromToWithAsyncToken(GameObject* target, float fromAlpha, float toAlpha,
                                                    float time, float delay) {
    // The tween first steps on the next frame, so without this the old alpha would still show
    // until then. With a delay, the current alpha stays until the delay is over.
    if (delay == 0) SceneObjectsExtentions::SetAlpha(target, fromAlpha);
    Engine::Ref<GameObject> object = target;
    Tween::Settings s;
    s.Kind = "fade";
    s.Time = time;
    s.Delay = delay;
    s.Ease = EaseType::Linear;
    s.OnUpdate = [object, fromAlpha, toAlpha](float eased) {
        if (object) SceneObjectsExtentions::SetAlpha(object.Get(), fromAlpha + (toAlpha - fromAlpha) * eased);
    };
    return StartWithToken(target, std::move(s));
}

void TweenExtention::MoveToLocal(GameObject* target, Vector3 position, float time, float delay) {
    Tween::Start(target,
                 VectorTween(target, "move", position, time, delay, EaseType::EaseOutExpo,
                             &Engine::Transform::LocalPosition, &Engine::Transform::SetLocalPosition));
}

bool TweenExtention::IsPlayedTween(const GameObject* target) {
    // Checks the done flag rather than mere presence, so a stopped or finished tween doesn't count
    // even if its component is still attached.
    for (const Tween* tween : target->GetComponents<Tween>())
        if (!tween->IsDone()) return true;
    return false;
}

void TweenExtention::Stop(GameObject* target) {
    Tween::StopAll(target);
}

} // namespace Quarnix::Utils
