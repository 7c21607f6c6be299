/*
 * Keeps listeners in two lists whose ids come from one shared counter, so an id found in one list
 * does not occur in the other.
 */
#include "ui/PointerEvent.h"

namespace Quarnix::UI {

int PointerEvent::AddListener(DataListener listener) {
    _pointerEvent.emplace_back(++_nextId, std::move(listener));
    return _nextId;
}

int PointerEvent::AddListener(Listener listener) {
    _pointerEventDataLess.emplace_back(++_nextId, std::move(listener));
    return _nextId;
}

void PointerEvent::RemoveListener(int id) {
    std::erase_if(_pointerEvent, [id](auto& p) { return p.first == id; });
    std::erase_if(_pointerEventDataLess, [id](auto& p) { return p.first == id; });
}

void PointerEvent::RemoveAllListeners() {
    _pointerEvent.clear();
    _pointerEventDataLess.clear();
}

void PointerEvent::Invoke(Engine::PointerEventData& data) const {
    // The calls run over a copy, so a listener may add or remove listeners meanwhile; one removed
    // during the round is still called in it.
    auto listeners = _pointerEvent;
    for (auto& [id, l] : listeners)
        if (l) l(data);
}

void PointerEvent::Invoke() const {
    auto listeners = _pointerEventDataLess;
    for (auto& [id, l] : listeners)
        if (l) l();
}

} // namespace Quarnix::UI
