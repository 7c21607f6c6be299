#pragma once

#include "engine/UIEvent.h"

namespace Quarnix::Core {

/// Id of a handler added to an Event; remove the handler with the same id.
using HandlerId = int;

/// A multicast notification (the engine's widget event under the framework's names). Handlers
/// are called in the order added; the list is read once before the calls, so handlers added or
/// removed during a call take effect from the next one.
template <class... A> class Event : public Engine::UIEvent<A...> {
public:
    using Handler = typename Engine::UIEvent<A...>::Listener;

    HandlerId Add(Handler handler) { return this->AddListener(std::move(handler)); }
    void Remove(HandlerId id) { this->RemoveListener(id); }
    void Clear() { this->RemoveAllListeners(); }
    bool Empty() const { return this->ListenerCount() == 0; }
    size_t Count() const { return this->ListenerCount(); }
};

} // namespace Quarnix::Core
