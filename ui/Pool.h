#pragma once

#include "ui/TemplateFactory.h"

#include "engine/GameObject.h"
#include "engine/LogStream.h"
#include "engine/Ref.h"
#include "engine/TypeName.h"
#include "engine/World.h"

#include <algorithm>
#include <deque>

namespace Quarnix::Core {

/// Pre-made scene objects built from T's template, shown and hidden instead of being created
/// and destroyed. Idle units wait under a holder object, off the pitch at (-100, -100).
template <class T> class Pool {
public:
    void Initialize(int capacity) {
        Engine::GameObject* holder = Engine::GameObject::Create("PoolOf" + Engine::ShortTypeName<T>());
        _container = Engine::Ref<Engine::GameObject>(holder);
        _capacity = capacity;
        for (int i = 0; i < capacity; ++i) {
            T* unit = UI::TemplateFactory::CreateInstance<T>();
            if (!unit) continue;
            Engine::Transform& t = unit->CachedTransform();
            Engine::Vector3 p = t.Position();
            t.SetPosition({-100, -100, p.z});
            unit->GetGameObject().SetParent(holder);
            unit->GetGameObject().SetActive(false);
            _units.push_back(Engine::Ref<T>(unit));
        }
    }

    /// The first idle unit, moved to (x, y) with its z kept and shown; none when all are out.
    T* Create(Engine::Vector3 position) {
        while (!_units.empty()) {
            T* unit = _units.front().Get();
            _units.pop_front();
            if (!unit) continue; // destroyed behind the pool's back
            Engine::Transform& t = unit->CachedTransform();
            t.SetPosition({position.x, position.y, t.Position().z});
            unit->GetGameObject().SetActive(true);
            return unit;
        }
        return nullptr;
    }

    /// Hides the unit and puts it back in the queue; a unit released twice is warned about and
    /// then queued again all the same.
    void Release(T* unit) {
        if (!unit) return;
        unit->GetGameObject().SetActive(false);
        if (Engine::GameObject* holder = _container.Get()) {
            Engine::Transform& t = unit->CachedTransform();
            Engine::Vector3 scale = t.LocalScale();
            unit->GetGameObject().SetParent(holder);
            t.SetLocalScale(scale);
        }
        bool queued =
            std::any_of(_units.begin(), _units.end(), [unit](const auto& r) { return r.Get() == unit; });
        if (queued) Engine::LogStream::Warning(" UNIT ALREADY RETURNED TO POOL");
        _units.push_back(Engine::Ref<T>(unit));
    }

    /// Destroys the holder with the idle units in it.
    void ReleasePool() {
        if (Engine::GameObject* holder = _container.Get()) Engine::World::Current().Destroy(holder, 0);
        _container = {};
        _units.clear();
    }

    int ActiveCount() const { return _capacity - static_cast<int>(_units.size()); }
    int Capacity() const { return _capacity; }
    bool IsEmpty() const { return _units.empty(); }
    /// The idle units, first to be handed out first.
    std::vector<T*> Enumerator() const {
        std::vector<T*> idle;
        for (const auto& r : _units)
            if (T* u = r.Get()) idle.push_back(u);
        return idle;
    }

private:
    std::deque<Engine::Ref<T>> _units;
    int _capacity = 0;
    Engine::Ref<Engine::GameObject> _container;
};

} // namespace Quarnix::Core
