#pragma once

#include <array>
#include <cstddef>
#include <typeinfo>

namespace Engine {

/// `dynamic_cast<T*>(object)` without a dynamic_cast on the way for classes seen before: how an
/// object of one dynamic class converts to T (the pointer's adjustment, or not at all) is the same
/// for every object of that class, so it is found once with dynamic_cast and kept, per T, for the
/// last few dynamic classes asked about (a type-info pointer compare each). Component and system
/// lookups run every frame; this keeps them off the runtime's type-name compares.
template <class T, class Base> T* CastTo(Base* object) {
    if (!object) return nullptr;
    struct Known {
        const std::type_info* Type = nullptr;
        std::ptrdiff_t Offset = 0;
        bool Converts = false;
    };
    constexpr std::size_t Slots = 8;
    thread_local std::array<Known, Slots> known{};
    thread_local std::size_t next = 0;
    const std::type_info* type = &typeid(*object);
    for (const Known& k : known)
        if (k.Type == type) {
            if (!k.Converts) return nullptr;
            return reinterpret_cast<T*>(reinterpret_cast<char*>(object) + k.Offset);
        }
    T* cast = dynamic_cast<T*>(object);
    Known& slot = known[next];
    next = (next + 1) % Slots;
    slot.Type = type;
    slot.Converts = cast != nullptr;
    slot.Offset = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(object) : 0;
    return cast;
}

} // namespace Engine
