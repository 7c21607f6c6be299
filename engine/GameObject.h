#pragma once

#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/TypeCast.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Scene;

/// A scene object: a name, a tag, a layer, an active flag, a transform, children and components.
/// The scene graph owns objects and their components; keep Ref handles elsewhere.
class GameObject : public Object {
public:
    /// Creates an object in the active scene, or as the last child of `parent`.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    GameObject* Parent() const { return _parent; }
    /// Moves the object under `parent` (nullptr: to the root of its scene). Keeps the world position
    /// when `worldPositionStays` is true.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return _children.size(); }
    GameObject* Child(size_t index) const { return _children.at(index).get(); }
    /// Position among the parent's children (or the scene's roots); drawing and input follow it.
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(static_cast<size_t>(-1)); }
    /// Direct child by name, or nullptr.
    GameObject* FindChild(const std::string& name) const;
    /// Descendant by slash-separated path ("Panel/Title"), or nullptr.
    GameObject* FindPath(const std::string& path) const;

    Scene* GetScene() const;

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    /// Adds a component made elsewhere (a factory registry that knows the class).
    Component* AddComponent(std::unique_ptr<Component> component) {
        Component* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <class T> T* GetComponent() const {
        for (auto& c : _components)
            if (!c->IsDestroyed())
                if (auto* t = CastTo<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (!c->IsDestroyed())
                if (auto* t = CastTo<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || ActiveInHierarchy())
            if (T* own = GetComponent<T>()) return own;
        for (auto& child : _children)
            if (!child->IsDestroyed())
                if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachInHierarchy([&](const GameObject& o) {
            if (includeInactive || o.ActiveInHierarchy())
                for (T* t : o.GetComponents<T>())
                    out.push_back(t);
        });
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->Parent())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    size_t ComponentCount() const { return _components.size(); }
    Component* ComponentAt(size_t index) const { return _components.at(index).get(); }

    /// Calls `f` on this object and every descendant, parents first.
    void ForEachInHierarchy(const std::function<void(const GameObject&)>& f) const;
    void ForEachInHierarchy(const std::function<void(GameObject&)>& f);

    bool IsDontDestroyOnLoad() const;

private:
    friend class Scene;
    friend class World;
    friend class Component;

    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    void OnHierarchyActivationChanged();
    /// Runs the destroy hooks of the whole subtree and ends the lives of its objects and components.
    void RunDestroy();
    std::unique_ptr<GameObject> DetachSelf();

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _destroyQueued = false;
    Transform _transform{*this};
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

} // namespace Engine
