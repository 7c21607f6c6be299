#pragma once

#include "utils/Easing.h"

#include "engine/Component.h"
#include "engine/GameObject.h"

#include <tweeny/tweeny.h>

#include <functional>
#include <string>

namespace Quarnix::Utils {

/// One running tween on a scene object: after `Delay` seconds of game time it eases its progress
/// over `Time` seconds, handing the eased value to `OnUpdate` every frame, then calls `OnComplete`
/// with its id and removes itself. Stopping or destroying it ends it without completion. A new tween
/// of a kind replaces the running one of the same kind on the object; tweens without a kind (plain
/// values) run side by side.
class Tween : public Engine::Component {
public:
    struct Settings {
        std::string Kind;
        int Id = -1;
        float Time = 1;
        float Delay = 0;
        EaseType Ease = EaseType::EaseOutExpo;
        /// Runs on real time, through pauses (time scale 0) too.
        bool IgnoreTimeScale = false;
        /// When the delay is over, before the first update (read the start values here).
        std::function<void()> OnBegin;
        std::function<void(float eased)> OnUpdate;
        std::function<void(int id)> OnComplete;
    };

    /// Starts a tween on `target` (it first steps on the next frame).
    static Tween* Start(Engine::GameObject* target, Settings settings);
    /// Ends every tween on `target` without completing it.
    static void StopAll(Engine::GameObject* target);

    int Id() const { return _settings.Id; }
    const std::string& Kind() const { return _settings.Kind; }
    bool IsDone() const { return _done; }
    void Stop();

protected:
    void Update() override;

private:
    Settings _settings;
    tweeny::tween<float> _curve;
    float _elapsed = 0;
    bool _begun = false;
    bool _done = false;
};

} // namespace Quarnix::Utils
