#pragma once

#include "engine/GameObject.h"
#include "engine/TypeName.h"
#include "engine/World.h"

#include <string>
#include <vector>

namespace Quarnix::Utils {

/// Searches and bulk changes over the scene's object tree.
class SceneObjectUtils {
public:
    /// The first direct child with exactly that name, or nullptr.
    static Engine::GameObject* ChildByName(const Engine::GameObject* parent, const std::string& name);
    /// Depth-first through the descendants; inactive branches are skipped unless `findInactive`.
    static Engine::GameObject* RecursiveChildByName(const Engine::GameObject* parent, const std::string& name,
                                                    bool findInactive = false);
    /// Every descendant whose name equals `name` ignoring case.
    static std::vector<Engine::GameObject*> RecursiveChildsByName(const Engine::GameObject* parent,
                                                                  const std::string& name,
                                                                  bool findInactive = false);
    /// Every descendant whose lower-cased name contains `name`.
    static std::vector<Engine::GameObject*> RecursiveChildsContainsName(const Engine::GameObject* parent,
                                                                        const std::string& name,
                                                                        bool findInactive = false);
    /// "Root_(0).Panel_(2).Title_(0)": the names from the root, each with its sibling index.
    static std::string FullNameByTransform(const Engine::GameObject* child);
    /// Puts the direct children in name order and returns them in that order.
    static std::vector<Engine::GameObject*> SortChildByNames(Engine::GameObject* parent);
};

/// Extensions on scene objects.
class SceneObjectsExtentions {
public:
    static void SetLayer(Engine::GameObject* object, int layer);
    /// The drawing order of every sprite of the object and its subtree.
    static void SetOrderLayer(Engine::GameObject* object, int order);
    /// On an active object: every child first, then its own sprite, else its interface graphic.
    static void SetAlpha(Engine::GameObject* object, float alpha);
    /// Whether the world boxes of two box colliders overlap on x and y.
    static bool IntersectBox(Engine::GameObject* a, Engine::GameObject* b);
    static bool GetActive(const Engine::GameObject* object) { return object && object->ActiveInHierarchy(); }

    template <class T> static T* FindInParents(const Engine::GameObject* object) {
        return object ? object->GetComponentInParent<T>() : nullptr;
    }
    template <class T> static void DestroyComponentInChilds(Engine::GameObject* object) {
        for (T* component : object->GetComponentsInChildren<T>(true))
            Engine::Destroy(component);
    }
    /// A child named after the type, kept across scene loads, with a new component of that type.
    template <class T> static T* AddChildComponent(Engine::GameObject* parent) {
        Engine::GameObject* child = Engine::GameObject::Create(Engine::ShortTypeName<T>(), parent);
        if (!parent) Engine::DontDestroyOnLoad(child);
        return child->AddComponent<T>();
    }
    /// The template at `path` instantiated under `parent` and named after the type.
    template <class T> static T* AddChildComponent(Engine::GameObject* parent, const std::string& path) {
        Engine::GameObject* child = InstantiateNamed(parent, path, Engine::ShortTypeName<T>());
        if (!child) return nullptr;
        T* component = child->GetComponent<T>();
        return component ? component : child->AddComponent<T>();
    }

private:
    static Engine::GameObject* InstantiateNamed(Engine::GameObject* parent, const std::string& path,
                                                const std::string& name);
};

} // namespace Quarnix::Utils
