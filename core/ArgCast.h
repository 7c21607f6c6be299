#pragma once

#include "core/Args.h"
#include "core/StateMachine.h"

#include "engine/Component.h"

#include <any>
#include <typeinfo>

namespace Quarnix::Core {

/// Reads an object argument as a U*. The argument may hold a U* or a pointer to one of the
/// framework's polymorphic bases (a state-machine container, an engine component or object),
/// which is then cast down. An empty argument gives nullptr; an object of another class raises
/// std::bad_cast.
template <class U> U* ArgPointer(const std::any& arg) {
    if (!arg.has_value() || arg.type() == typeid(std::nullptr_t)) return nullptr;
    if (auto* p = std::any_cast<U*>(&arg)) return *p;
    auto down = [](auto* base) -> U* {
        if (!base) return nullptr;
        if constexpr (std::is_polymorphic_v<U>) {
            if (U* u = dynamic_cast<U*>(base)) return u;
        }
        throw std::bad_cast();
    };
    if (auto* p = std::any_cast<IStateMachineContainer*>(&arg)) return down(*p);
    if (auto* p = std::any_cast<Engine::Component*>(&arg)) return down(*p);
    if (auto* p = std::any_cast<Engine::Object*>(&arg)) return down(*p);
    throw std::bad_cast();
}

} // namespace Quarnix::Core
