/*
 * Searches, names, sorts and restyles objects in a scene tree. The searches walk children depth
 * first, starting below the given parent; the list versions share Collect and differ only in the
 * match function they pass. The setters change an object and its descendants in place. Returned
 * pointers refer to objects in the tree, not to copies.
 */
#include "utils/SceneObjectUtils.h"

#include "engine/Templates.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/Graphic.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

namespace Quarnix::Utils {

using Engine::GameObject;

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Appends matches to `out` with a parent before its own children. A skipped child takes its whole
// subtree with it. Destroyed objects are skipped even when `findInactive` is true, and `parent`
// itself is not tested.
void Collect(const GameObject* parent, bool findInactive, const std::function<bool(const GameObject&)>& match,
             std::vector<GameObject*>& out) {
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        GameObject* child = parent->Child(i);
        if (child->IsDestroyed() || (!findInactive && !child->ActiveInHierarchy())) continue;
        if (match(*child)) out.push_back(child);
        Collect(child, findInactive, match, out);
    }
}

} // namespace

// Looks at direct children only, with exact case and without regard to whether they are active or
// destroyed.
GameObject* SceneObjectUtils::ChildByName(const GameObject* parent, const std::string& name) {
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        if (parent->Child(i)->Name() == name) return parent->Child(i);
    return nullptr;
}

GameObject* SceneObjectUtils::RecursiveChildByName(const GameObject* parent, const std::string& name,
                                                   bool findInactive) {
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        GameObject* child = parent->Child(i);
        if (child->IsDestroyed() || (!findInactive && !child->ActiveInHierarchy())) continue;
        if (child->Name() == name) return child;
        // The subtree of one child is finished before the next sibling is looked at, so a deep
        // match under the first child wins over a direct second child.
        if (GameObject* found = RecursiveChildByName(child, name, findInactive)) return found;
    }
    return nullptr;
}

std::vector<GameObject*> SceneObjectUtils::RecursiveChildsByName(const GameObject* parent,
                                                                 const std::string& name, bool findInactive) {
    std::vector<GameObject*> out;
    // Lowered once outside the match function, since that runs for each visited object.
    std::string lower = Lower(name);
    Collect(
        parent, findInactive, [&](const GameObject& o) { return Lower(o.Name()) == lower; }, out);
    return out;
}

std::vector<GameObject*> SceneObjectUtils::RecursiveChildsContainsName(const GameObject* parent,
                                                                       const std::string& name,
                                                                       bool findInactive) {
    std::vector<GameObject*> out;
    Collect(
        parent, findInactive,
        [&](const GameObject& o) { return Lower(o.Name()).find(name) != std::string::npos; }, out);
    return out;
}

std::string SceneObjectUtils::FullNameByTransform(const GameObject* child) {
    std::string path;
    // Walks from the object up to the root and puts each part in front, giving text such as
    // "Root_(0).Arm_(2)". The sibling index tells apart siblings with equal names. A null object
    // gives an empty path.
    for (const GameObject* o = child; o; o = o->Parent()) {
        std::string part = o->Name() + "_(" + std::to_string(o->SiblingIndex()) + ")";
        path = path.empty() ? part : part + "." + path;
    }
    return path;
}

std::vector<GameObject*> SceneObjectUtils::SortChildByNames(GameObject* parent) {
    // The children are copied out first because setting sibling indices changes the order that
    // Child(i) reads from.
    std::vector<GameObject*> children;
    for (size_t i = 0; i < parent->ChildCount(); ++i)
        children.push_back(parent->Child(i));
    // Names compare character by character, so "Item10" comes before "Item2". Children with equal
    // names keep their present order.
    std::stable_sort(children.begin(), children.end(),
                     [](const GameObject* a, const GameObject* b) { return a->Name() < b->Name(); });
    // Indices are given in ascending order, so the places before `i` are already settled when
    // child `i` moves.
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->SetSiblingIndex(i);
    return children;
}

void SceneObjectsExtentions::SetLayer(GameObject* object, int layer) {
    object->ForEachInHierarchy([layer](GameObject& o) { o.SetLayer(layer); });
}

void SceneObjectsExtentions::SetOrderLayer(GameObject* object, int order) {
    // All the sprites found end up with the same order, which replaces any differences between
    // them.
    for (auto* sprite : object->GetComponentsInChildren<Engine::SpriteRenderer>(true))
        sprite->SortingOrder = order;
}

void SceneObjectsExtentions::SetAlpha(GameObject* object, float alpha) {
    // Also ends the recursion: an inactive object keeps its alpha, and so does everything below
    // it.
    if (!object || !object->ActiveInHierarchy()) return;
    for (size_t i = 0; i < object->ChildCount(); ++i)
        SetAlpha(object->Child(i), alpha);
    // The sprite is preferred, and a Graphic is changed only when there is no sprite. Reading the
    // colour first keeps its red, green and blue.
    if (auto* sprite = object->GetComponent<Engine::SpriteRenderer>()) {
        Engine::Color c = sprite->GetColor();
        c.a = alpha;
        sprite->SetColor(c);
    } else if (auto* graphic = object->GetComponent<Engine::Graphic>()) {
        Engine::Color c = graphic->GetColor();
        c.a = alpha;
        graphic->SetColor(c);
    }
}

bool SceneObjectsExtentions::IntersectBox(GameObject* a, GameObject* b) {
    auto* boxA = a->GetComponent<Engine::BoxCollider>();
    auto* boxB = b->GetComponent<Engine::BoxCollider>();
    if (!boxA || !boxB) return false;
    auto extent = [](GameObject* o, Engine::BoxCollider* box, Engine::Vector3& centre,
                     Engine::Vector3& half) {
        centre = box->Center() + o->GetTransform().Position();
        // Half the scaled size, so it can be compared with distances between centres.
        half = box->Size().Scaled(o->GetTransform().LossyScale()) * 0.5f;
    };
    Engine::Vector3 ca, ha, cb, hb;
    extent(a, boxA, ca, ha);
    extent(b, boxB, cb, hb);
    // Boxes overlap when the centre distance is at most the sum of the half sizes on both x and y;
    // z is ignored. Touching counts: centres 3 apart with halves 1 and 2 intersect. fabs keeps a
    // negative scale from shrinking the sum.
    return std::fabs(ca.x - cb.x) <= std::fabs(ha.x) + std::fabs(hb.x) &&
           std::fabs(ca.y - cb.y) <= std::fabs(ha.y) + std::fabs(hb.y);
}

GameObject* SceneObjectsExtentions::InstantiateNamed(GameObject* parent, const std::string& path,
                                                     const std::string& name) {
    GameObject* child = Engine::Templates::Instantiate(path, parent);
    // When instantiation yields null there is nothing to name, and the caller receives the null.
    if (child) child->SetName(name);
    return child;
}

} // namespace Quarnix::Utils
