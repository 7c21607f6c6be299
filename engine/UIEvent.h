#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

/// A widget's multicast notification (a button's click, a toggle's value change). AddListener
/// returns the id to remove the same listener with; the list is read once before the calls, so
/// listeners added or removed during a call take effect from the next one.
template <class... A> class UIEvent {
public:
    using Listener = std::function<void(A...)>;

    int AddListener(Listener listener) {
        int id = ++_nextId;
        _listeners.emplace_back(id, std::move(listener));
        return id;
    }
    void RemoveListener(int id) {
        for (auto it = _listeners.begin(); it != _listeners.end(); ++it)
            if (it->first == id) {
                _listeners.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { _listeners.clear(); }
    size_t ListenerCount() const { return _listeners.size(); }

    void Invoke(A... args) const {
        auto listeners = _listeners;
        for (auto& [id, l] : listeners)
            if (l) l(args...);
    }

private:
    std::vector<std::pair<int, Listener>> _listeners;
    int _nextId = 0;
};

} // namespace Engine
