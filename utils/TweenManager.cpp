/*
 * Pairs the end of each registered tween with its token by id. Normal ends arrive through
 * OnTweenComplete, while a scheduled sweep compares the map with the tweens still running and
 * faults the entries left over.
 */
#include "utils/TweenManager.h"

#include "utils/Tween.h"

#include "engine/World.h"

#include <set>
#include <vector>

namespace Quarnix::Utils {

int TweenManager::RegisterTween(TweenToken token, Engine::GameObject* target) {
    int id = _nextId++;
    _tweens[id] = Entry{std::move(token), target};
    return id;
}

void TweenManager::OnTweenComplete(int id) {
    auto it = _tweens.find(id);
    if (it == _tweens.end()) return;
    // Taken out of the map before answering, so a handler can register new tweens and this id
    // can't be answered again.
    Entry entry = std::move(it->second);
    _tweens.erase(it);
    entry.Token->SetCommand(entry.Target.Get());
    entry.Token->FireResponse();
}

void TweenManager::OnStart() {
    ScheduleUpdate(1, true);
}

void TweenManager::OnScheduledUpdate() {
    // Tweens started without a token add their default id -1, which matches no entry because ids
    // count up from 0.
    std::set<int> running;
    for (Tween* tween : Engine::FindObjectsOfType<Tween>(true))
        if (!tween->IsDone()) running.insert(tween->Id());
    std::vector<Entry> vanished;
    for (auto it = _tweens.begin(); it != _tweens.end();) {
        if (running.count(it->first)) {
            ++it;
            continue;
        }
        vanished.push_back(std::move(it->second));
        it = _tweens.erase(it);
    }
    for (Entry& entry : vanished) {
        entry.Token->SetCommand(nullptr);
        entry.Token->FireFault();
    }
}

} // namespace Quarnix::Utils
