#pragma once

#include "engine/Component.h"
#include "engine/TypeName.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace Quarnix::Core {

/// A class handed around as a value: its identity, its name and a factory for it.
/// Stands where the original design passes a Type.
class TypeKey {
public:
    TypeKey() = default;

    template <class T> static TypeKey Of() {
        TypeKey key;
        key._type = &typeid(T);
        if constexpr (std::is_base_of_v<Engine::Component, T> && !std::is_abstract_v<T> &&
                      std::is_default_constructible_v<T>)
            key._create = [] { return std::unique_ptr<Engine::Component>(std::make_unique<T>()); };
        return key;
    }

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
    std::function<std::unique_ptr<Engine::Component>()> _create;
};

} // namespace Quarnix::Core
