/*
 * Builds and changes the tree of scene objects and passes activation and destruction down it. A
 * parent owns its children and a scene owns the roots, so a move takes the object's unique_ptr out
 * of one list and puts it into another. Changes of activity, by flag or by parent, go through
 * OnHierarchyActivationChanged, which wakes components and refreshes their enabled state. Edits to
 * the tree's shape also call MarkStructureChanged on the world.
 */
#include "engine/GameObject.h"

#include "engine/Scene.h"
#include "engine/World.h"

#include <algorithm>

namespace Engine {

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    if (parent) {
        raw->_parent = parent;
        parent->_children.push_back(std::move(object));
    } else {
        World& world = World::Current();
        // While the world has a scene in _building, new roots go there instead of into the active
        // scene.
        Scene& scene = world._building ? *world._building : world.ActiveScene();
        scene.Adopt(std::move(object));
    }
    World::Current().MarkStructureChanged();
    return raw;
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->_parent)
        if (!o->_activeSelf || o->IsDestroyed()) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    World::Current().MarkStructureChanged();
    OnHierarchyActivationChanged();
}

void GameObject::OnHierarchyActivationChanged() {
    bool active = ActiveInHierarchy();
    // Loops by index, since a hook may add components or children and a growing vector would
    // invalidate iterators.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->IsDestroyed()) continue;
        if (active && !c->_awoken) c->RunAwake();
        c->RefreshEnabledState();
    }
    // A child that is switched off itself was inactive before and still is, so its subtree is
    // skipped.
    for (size_t i = 0; i < _children.size(); ++i)
        if (_children[i]->_activeSelf) _children[i]->OnHierarchyActivationChanged();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Set before any hook runs, because hooks reach the object through this pointer.
    raw->_gameObject = this;
    _components.push_back(std::move(component));
    // On an inactive object, Awake waits until OnHierarchyActivationChanged finds the object
    // active.
    if (ActiveInHierarchy()) {
        raw->RunAwake();
        raw->RefreshEnabledState();
    }
    World::Current().QueueStart(raw);
    World::Current().MarkStructureChanged();
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    for (GameObject* p = parent; p; p = p->_parent)
        if (p == this) return; // would make a cycle
    bool wasActive = ActiveInHierarchy();
    Vector3 worldPosition = _transform.Position();
    Quaternion worldRotation = _transform.Rotation();
    // Read before detaching: GetScene climbs to the root, and DetachSelf cuts the link to it.
    Scene* scene = GetScene();
    std::unique_ptr<GameObject> self = DetachSelf();
    if (parent) {
        _parent = parent;
        parent->_children.push_back(std::move(self));
    } else {
        _parent = nullptr;
        (scene ? *scene : World::Current().ActiveScene()).Adopt(std::move(self));
    }
    if (worldPositionStays) {
        _transform.SetPosition(worldPosition);
        _transform.SetRotation(worldRotation);
    }
    World::Current().MarkStructureChanged();
    // Hooks run only if the move changed the effective state, for example from an active parent to
    // an inactive one.
    if (wasActive != ActiveInHierarchy()) OnHierarchyActivationChanged();
}

std::unique_ptr<GameObject> GameObject::DetachSelf() {
    if (_parent) {
        auto& siblings = _parent->_children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == this; });
        std::unique_ptr<GameObject> self = std::move(*it);
        siblings.erase(it);
        _parent = nullptr;
        return self;
    }
    return _scene ? _scene->Release(this) : nullptr;
}

size_t GameObject::SiblingIndex() const {
    // With neither parent nor scene, the object's own children stand in as the list; it isn't
    // among them, so the result is 0.
    const auto& list = _parent ? _parent->_children : (_scene ? _scene->_roots : _children);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

void GameObject::SetSiblingIndex(size_t index) {
    auto* list = _parent ? &_parent->_children : (_scene ? &_scene->_roots : nullptr);
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == this; });
    if (it == list->end()) return;
    std::unique_ptr<GameObject> self = std::move(*it);
    list->erase(it);
    // Clamped after the removal: of three siblings two are left, so the huge index from
    // SetAsLastSibling becomes 2, the end.
    index = std::min(index, list->size());
    list->insert(list->begin() + static_cast<long>(index), std::move(self));
    World::Current().MarkStructureChanged();
}

GameObject* GameObject::FindChild(const std::string& name) const {
    for (auto& c : _children)
        if (!c->IsDestroyed() && c->_name == name) return c.get();
    return nullptr;
}

GameObject* GameObject::FindPath(const std::string& path) const {
    const GameObject* node = this;
    size_t start = 0;
    // "Panel/Title" finds "Panel" first, then start is 6 and "Title" is looked up below it. A part
    // that isn't found makes node null and ends the loop.
    while (node && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        node = node->FindChild(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(node);
}

Scene* GameObject::GetScene() const {
    const GameObject* root = this;
    while (root->_parent)
        root = root->_parent;
    return root->_scene;
}

bool GameObject::IsDontDestroyOnLoad() const {
    return GetScene() == &World::Current().DontDestroyScene();
}

void GameObject::ForEachInHierarchy(const std::function<void(const GameObject&)>& f) const {
    f(*this);
    for (auto& c : _children)
        if (!c->IsDestroyed()) static_cast<const GameObject&>(*c).ForEachInHierarchy(f);
}

void GameObject::ForEachInHierarchy(const std::function<void(GameObject&)>& f) {
    f(*this);
    for (size_t i = 0; i < _children.size(); ++i)
        if (!_children[i]->IsDestroyed()) _children[i]->ForEachInHierarchy(f);
}

// Components go before children and the object's own life ends last, so hooks further down can
// still reach their parent objects through Ref handles. A repeated call does nothing, and no
// memory is released here.
void GameObject::RunDestroy() {
    if (IsDestroyed()) return;
    for (size_t i = 0; i < _components.size(); ++i)
        _components[i]->RunDestroy();
    for (size_t i = 0; i < _children.size(); ++i)
        _children[i]->RunDestroy();
    EndLife();
}

} // namespace Engine
