#pragma once

#include "engine/render/PointerEventData.h"

#include <functional>
#include <vector>

namespace Quarnix::UI {

/// A pointer notification with two listener lists: listeners that take the pointer data and
/// listeners without arguments. Each AddListener returns the id that removes that one listener.
class PointerEvent {
public:
    using DataListener = std::function<void(Engine::PointerEventData&)>;
    using Listener = std::function<void()>;

    int AddListener(DataListener listener);
    int AddListener(Listener listener);
    /// Removes the listener with this id; an unknown id changes nothing.
    void RemoveListener(int id);
    void RemoveAllListeners();

    /// Calls the data listeners in the order added. The list is read once before the calls.
    void Invoke(Engine::PointerEventData& data) const;
    /// Calls the argument-less listeners in the order added.
    void Invoke() const;

    size_t ListenerCount() const { return _pointerEvent.size() + _pointerEventDataLess.size(); }

private:
    std::vector<std::pair<int, DataListener>> _pointerEvent;
    std::vector<std::pair<int, Listener>> _pointerEventDataLess;
    int _nextId = 0;
};

} // namespace Quarnix::UI
