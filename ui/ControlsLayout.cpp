/*
 * Builds the object trees behind paged scroll areas and lists. A clipping root holds a Content
 * child whose anchors and pivot depend on the navigation type; MakeList adds its list to that same
 * root, and pages and rows are created under Content. MakePage reads the navigation type and the
 * page size from the navigator once, when the page is built, so both must be set before it is
 * called.
 */
#include "ui/ControlsLayout.h"

#include "ui/QxList.h"

#include "engine/GameObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/render/ScrollRect.h"

namespace Quarnix::UI::Controls {

using Engine::Vector2;

ScrollRectPageNavigator* MakePagedScrollArea(Engine::GameObject* parent, const std::string& name,
                                             Vector2 center, Vector2 size, NavigationType type) {
    Engine::GameObject* root = Engine::GameObject::Create(name, parent);
    auto* rt = root->AddComponent<Engine::RectTransform>();
    // Turns a position measured from the layout's corner into an offset from its middle: in the
    // 1280 × 720 layout a center of {740, 360} becomes {100, 0}.
    rt->AnchoredPosition =
        center - Vector2{Engine::Screen::ReferenceWidth / 2, Engine::Screen::ReferenceHeight / 2};
    rt->SizeDelta = size;
    // Transparent, but it takes the pointer, so a drag between rows still scrolls.
    root->AddComponent<Engine::Image>()->SetColor(Engine::Color{0, 0, 0, 0});
    root->AddComponent<Engine::RectMask>();

    Engine::GameObject* content = Engine::GameObject::Create("Content", root);
    auto* crt = content->AddComponent<Engine::RectTransform>();
    if (type == NavigationType::Vertical) {
        // Content spans the root's width (a zero width delta adds nothing to the anchors) and is
        // pinned to the y = 1 edge. Its pivot lies on that edge too, so a change of height moves
        // only the opposite end.
        crt->SetAnchors({0, 1}, {1, 1});
        crt->Pivot = {0.5f, 1};
        crt->SizeDelta = {0, size.y};
    } else {
        // The same arrangement with the axes swapped: full height, pinned to the x = 0 edge.
        crt->SetAnchors({0, 0}, {0, 1});
        crt->Pivot = {0, 0.5f};
        crt->SizeDelta = {size.x, 0};
    }
    auto* area = root->AddComponent<Engine::ScrollRect>();
    area->Content = crt;
    auto* navigator = root->AddComponent<ScrollRectPageNavigator>();
    // Must agree with the anchors chosen for Content above, because MakePage lays out pages by
    // this value.
    navigator->_navigationType = type;
    navigator->_area = area;
    return navigator;
}

QxList* MakeList(Engine::GameObject* parent, const std::string& name, Vector2 center, Vector2 size,
                 int rowsOnScreen) {
    ScrollRectPageNavigator* navigator =
        MakePagedScrollArea(parent, name, center, size, NavigationType::Vertical);
    auto* list = navigator->GetGameObject().AddComponent<QxList>();
    list->_scrollableArea = navigator;
    list->_rowsOnScreen = rowsOnScreen;
    return list;
}

Engine::GameObject* MakePage(ScrollRectPageNavigator& navigator, const std::string& name) {
    Engine::ScrollRect* area = navigator.Area();
    // Without a scroll area or its content, the page is created with a null parent.
    Engine::GameObject* content = area && area->Content ? &area->Content->GetGameObject() : nullptr;
    Engine::GameObject* page = Engine::GameObject::Create(name, content);
    auto* rt = page->AddComponent<Engine::RectTransform>();
    if (navigator._navigationType == NavigationType::Vertical) {
        // The anchor is Content's middle but the pivot is the page's y = 1 edge, so a position
        // gives that edge's offset from the middle: in a Content 600 high, 300 puts it flush with
        // the end.
        rt->SetAnchors({0, 0.5f}, {1, 0.5f});
        rt->Pivot = {0.5f, 1};
        rt->SizeDelta = {0, navigator.PageSize()};
    } else {
        rt->SetAnchors({0.5f, 0}, {0.5f, 1});
        rt->Pivot = {0, 0.5f};
        rt->SizeDelta = {navigator.PageSize(), 0};
    }
    return page;
}

Engine::GameObject* MakeListRow(QxList& list, const std::string& name) {
    ScrollRectPageNavigator* navigator = list.Scroll();
    // Without a navigator the row becomes a plain child of the list and gets no RectTransform
    // here.
    if (!navigator) return Engine::GameObject::Create(name, &list.GetGameObject());
    return MakePage(*navigator, name);
}

} // namespace Quarnix::UI::Controls
