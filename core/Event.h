#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Quarnix::Core {

/// Id of a handler added to an Event; remove the handler with the same id.
using HandlerId = unsigned long;

/// A multicast notification. Handlers are called in the order added; the list is read once
/// before the calls, so handlers added or removed during a call take effect from the next one.
template <class... A> class Event {
public:
    using Handler = std::function<void(A...)>;

    HandlerId Add(Handler handler) {
        HandlerId id = ++_nextId;
        _handlers.emplace_back(id, std::move(handler));
        return id;
    }
    void Remove(HandlerId id) {
        for (auto it = _handlers.begin(); it != _handlers.end(); ++it)
            if (it->first == id) {
                _handlers.erase(it);
                return;
            }
    }
    void Clear() { _handlers.clear(); }
    bool Empty() const { return _handlers.empty(); }
    size_t Count() const { return _handlers.size(); }

    void Invoke(A... args) const {
        auto handlers = _handlers;
        for (auto& [id, h] : handlers)
            if (h) h(args...);
    }

private:
    std::vector<std::pair<HandlerId, Handler>> _handlers;
    HandlerId _nextId = 0;
};

} // namespace Quarnix::Core
