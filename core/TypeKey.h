#pragma once

#include "engine/Component.h"
#include "engine/TypeName.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace Quarnix::Core {

/// True when T itself is marked single-instance (`using SingletoneClass = T;` in its body); the
/// mark does not pass to derived classes, which name another class in the inherited alias.
template <class T> constexpr bool IsOwnSingletoneClass() {
    if constexpr (requires { typename T::SingletoneClass; })
        return std::is_same_v<typename T::SingletoneClass, T>;
    else
        return false;
}

/// A class handed around as a value: its identity, its name and a factory for it.
/// Stands where the original design passes a Type.
class TypeKey {
public:
    TypeKey() = default;

    template <class T> static TypeKey Of() {
        TypeKey key;
        key._type = &typeid(T);
        key._singletoneClass = IsOwnSingletoneClass<T>();
        if constexpr (std::is_base_of_v<Engine::Component, T> && !std::is_abstract_v<T> &&
                      std::is_default_constructible_v<T>)
            key._create = [] { return std::unique_ptr<Engine::Component>(std::make_unique<T>()); };
        return key;
    }

    /// The class itself carries the single-instance mark (bases not included).
    bool IsSingletoneClass() const { return _singletoneClass; }
    bool IsNull() const { return _type == nullptr; }
    const std::type_info& Info() const { return *_type; }
    std::string Name() const { return _type ? Engine::ShortTypeName(*_type) : ""; }
    std::string FullName() const { return _type ? Engine::FullTypeName(*_type) : ""; }
    /// True when `object`'s class is exactly this class (no base classes).
    template <class B> bool IsExactly(const B& object) const { return _type && typeid(object) == *_type; }
    std::unique_ptr<Engine::Component> Create() const {
        if (!_create) throw std::logic_error("No factory for " + Name());
        return _create();
    }

    bool operator==(const TypeKey& o) const {
        return (_type == nullptr && o._type == nullptr) || (_type && o._type && *_type == *o._type);
    }

private:
    const std::type_info* _type = nullptr;
    bool _singletoneClass = false;
    std::function<std::unique_ptr<Engine::Component>()> _create;
};

} // namespace Quarnix::Core
