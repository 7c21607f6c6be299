#pragma once

#include "core/AsyncToken.h"
#include "core/MonoSingleton.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <map>
#include <memory>

namespace Quarnix::Utils {

/// Answers once when its tween completes (with the tween's object) or vanishes (with none).
using TweenToken = std::shared_ptr<Core::AsyncToken<Engine::GameObject>>;

/// Keeps the tokens of running tweens by id. A completed tween answers its token's response; once
/// a second the tweens that vanished without completing (stopped, or their object destroyed) answer
/// their token's fault. Either way the token is forgotten.
class TweenManager : public Core::MonoSingleton<TweenManager> {
public:
    /// Remembers the token under the next id (0, 1, 2, …) and returns the id.
    int RegisterTween(TweenToken token, Engine::GameObject* target);
    /// The tween with this id completed.
    void OnTweenComplete(int id);
    /// Tokens still waiting for their tween.
    size_t PendingCount() const { return _tweens.size(); }

protected:
    void OnStart() override;
    void OnScheduledUpdate() override;

private:
    struct Entry {
        TweenToken Token;
        Engine::Ref<Engine::GameObject> Target;
    };
    std::map<int, Entry> _tweens;
    int _nextId = 0;
};

} // namespace Quarnix::Utils
