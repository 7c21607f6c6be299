#pragma once

#include "core/QxBehaviour.h"

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/TypeName.h"
#include "engine/World.h"

namespace Quarnix::Core {

/// Shared base of the singletons: owns the root object "Ostrevan" under which every
/// singleton lives, kept across scene loads.
class MonoSingletonBase : public MonoScheduledBehaviour {
public:
    static constexpr const char* QX_NAME = "Ostrevan";
    static Engine::GameObject* GetQxRootObject();
};

/// A class marks itself custom-initialized with `static constexpr bool CustomInitializedMono = true;`:
/// then Instance never creates it, only Initialize() does.
template <class T>
concept CustomInitializedMono = requires {
    requires T::CustomInitializedMono;
};

/// A process-wide component created on first use on its own object under the root object.
/// Destroying it resets the singleton, so the next Instance creates a new one.
template <class T> class MonoSingleton : public MonoSingletonBase {
public:
    static T* Instance() {
        if (!_instantiated && !CustomInitializedMono<T>) {
            _instantiated = true;
            Initialize();
        }
        return _instance.Get();
    }

    static T* Initialize() {
        T* found = Engine::FindObjectOfType<T>(true);
        if (!found) {
            Engine::GameObject* holder = Engine::GameObject::Create(Engine::FullTypeName<T>());
            Engine::DontDestroyOnLoad(holder);
            found = holder->AddComponent<T>();
            holder->SetParent(GetQxRootObject(), false);
        }
        _instance = found;
        return found;
    }

    static bool Exists() { return static_cast<bool>(_instance); }

protected:
    void Awake() final { Init(); }
    void Start() override {
        MonoSingletonBase::Start();
        OnStart();
    }
    void OnReleaseResources() override {
        MonoSingletonBase::OnReleaseResources();
        _instance.Reset();
        _instantiated = false;
    }
    virtual void Init() {}
    virtual void OnStart() {}

private:
    static inline Engine::Ref<T> _instance;
    static inline bool _instantiated = false;
};

} // namespace Quarnix::Core
