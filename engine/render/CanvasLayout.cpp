/*
 * Flattens the object tree under a canvas into a list in drawing order, with area, alpha,
 * interaction flags and clip already worked out for each object. LayerCanvases chooses and sorts
 * the canvases. Build prepares the state the root starts from, and Visit walks down from there,
 * handing each child its own copy of the parent's result, so siblings cannot affect one another.
 */
#include "engine/render/CanvasLayout.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"

#include <algorithm>
#include <unordered_map>

namespace Engine {

std::vector<Canvas*> CanvasLayout::LayerCanvases() {
    // The index is the last sort key, so full ties keep the order in which the world lists the
    // canvases.
    std::vector<std::pair<Canvas*, size_t>> found;
    const std::vector<Canvas*>& canvases = World::Current().ComponentsOfType<Canvas>();
    for (size_t index = 0; index < canvases.size(); ++index)
        if (canvases[index]->Enabled() && canvases[index]->IsLayerRoot())
            found.emplace_back(canvases[index], index);
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.first->SortingOrder != b.first->SortingOrder)
            return a.first->SortingOrder < b.first->SortingOrder;
        if (a.first->PlaneDistance != b.first->PlaneDistance)
            return a.first->PlaneDistance > b.first->PlaneDistance;
        return a.second < b.second;
    });
    std::vector<Canvas*> out;
    for (auto& [c, i] : found)
        out.push_back(c);
    return out;
}

namespace {

void ApplyGroups(const GameObject& o, LayoutNode& n) {
    for (CanvasGroup* g : o.GetComponents<CanvasGroup>()) {
        if (!g->Enabled()) continue;
        n.Alpha *= g->Alpha;
        n.Interactable = n.Interactable && g->Interactable;
        n.BlocksRaycasts = n.BlocksRaycasts && g->BlocksRaycasts;
    }
}

void Visit(GameObject& o, const LayoutNode& inherited, Vector2 scale, std::vector<LayoutNode>& out) {
    LayoutNode node = inherited;
    node.Object = &o;
    ApplyGroups(o, node);
    out.push_back(node);
    LayoutNode forChildren = node;
    if (RectMask* mask = o.GetComponent<RectMask>(); mask && mask->Enabled()) {
        // The mask limits the children only; the masked object keeps the clip it inherited. Nested
        // masks intersect, so a deeper one can narrow the clip but not widen it.
        forChildren.Clip = node.Clipped ? Rect::Intersect(node.Clip, node.Area) : node.Area;
        forChildren.Clipped = true;
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) {
        GameObject* child = o.Child(i);
        if (child->IsDestroyed() || !child->ActiveSelf()) continue;
        // Such a canvas is listed by LayerCanvases as its own layer, so visiting it here would lay
        // it out twice. A disabled one is no layer, and its objects stay in this list.
        if (Canvas* c = child->GetComponent<Canvas>(); c && c->Enabled() && c->OverrideSorting) continue;
        Vector2 childScale = scale;
        // A child without a RectTransform keeps the parent's area and scale.
        LayoutNode next = forChildren;
        if (auto* rt = child->GetComponent<RectTransform>())
            next.Area = rt->Compute(node.Area, scale, &childScale);
        Visit(*child, next, childScale, out);
    }
}

} // namespace

std::vector<LayoutNode> CanvasLayout::Build(Canvas& canvas) {
    std::vector<LayoutNode> out;
    GameObject& root = canvas.GetGameObject();
    if (!root.ActiveInHierarchy()) return out;
    LayoutNode start;
    start.Area = Canvas::RootRect();
    Vector2 scale{1, 1};
    if (!(root.Parent() == nullptr || root.Parent()->GetComponentInParent<Canvas>() == nullptr)) {
        // A nested canvas with its own sorting: place it inside its parents and take their groups.
        if (auto* rt = root.GetComponent<RectTransform>()) start.Area = rt->CanvasRect();
        // Only the parents are gathered here, because Visit applies the root's own groups;
        // starting at the root would multiply its alpha twice.
        for (GameObject* p = root.Parent(); p; p = p->Parent())
            ApplyGroups(*p, start);
        // Local scales multiply up the whole chain: two parents at 0.5 give 0.25.
        for (GameObject* p = root.Parent(); p; p = p->Parent()) {
            Vector3 s = p->GetTransform().LocalScale();
            scale = {scale.x * s.x, scale.y * s.y};
        }
    }
    Visit(root, start, scale, out);
    return out;
}

} // namespace Engine
