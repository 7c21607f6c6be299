#pragma once

#include <memory>
#include <type_traits>

namespace Engine {

/// Lifetime token shared by an engine object and the weak handles that point at it.
struct LifeToken {};

/// Base of everything the scene graph owns: objects and components.
class Object {
public:
    Object() : _life(std::make_shared<LifeToken>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    /// True once the object was destroyed; handles then read empty.
    bool IsDestroyed() const { return !_life; }
    std::weak_ptr<LifeToken> Life() const { return _life; }

protected:
    void EndLife() { _life.reset(); }

private:
    std::shared_ptr<LifeToken> _life;
};

/// Weak handle to an engine object: reads empty once the object is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _ptr(object) {
        if (object) _life = object->Life();
        if (object && object->IsDestroyed()) _ptr = nullptr;
    }
    /// Only upward, as a pointer converts: a handle to a derived class reads as its base. A handle
    /// to a base never becomes one to a derived class; look the component up instead.
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return (_ptr && !_life.expired()) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }
    void Reset() {
        _ptr = nullptr;
        _life.reset();
    }

private:
    T* _ptr = nullptr;
    std::weak_ptr<LifeToken> _life;
};

} // namespace Engine
