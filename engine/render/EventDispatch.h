#pragma once

#include "engine/GameObject.h"

#include <vector>

namespace Engine {

/// The enabled components of one object that implement handler interface I.
template <class I> std::vector<I*> HandlersOn(GameObject* object) {
    std::vector<I*> out;
    if (!object || object->IsDestroyed()) return out;
    for (size_t i = 0; i < object->ComponentCount(); ++i) {
        Component* c = object->ComponentAt(i);
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<I*>(c)) out.push_back(h);
    }
    return out;
}

/// The object itself or its nearest parent with a handler of interface I, or nullptr.
template <class I> GameObject* FindHandlerObject(GameObject* object) {
    for (GameObject* o = object; o; o = o->Parent())
        if (!HandlersOn<I>(o).empty()) return o;
    return nullptr;
}

/// Calls `f` on every handler of interface I on `object`; returns whether there was one.
template <class I, class F> bool Execute(GameObject* object, F&& f) {
    auto handlers = HandlersOn<I>(object);
    for (I* h : handlers)
        f(*h);
    return !handlers.empty();
}

/// Delivers to the nearest object in the parent chain with a handler; returns that object.
template <class I, class F> GameObject* ExecuteHierarchy(GameObject* object, F&& f) {
    GameObject* target = FindHandlerObject<I>(object);
    if (target) Execute<I>(target, f);
    return target;
}

} // namespace Engine
