/*
 * Turns a chosen view or index into active and inactive objects: SelectView finds the index,
 * SelecedIndex clamps and stores it, and ShowView switches the objects.
 */
#include "ui/TabNavigator.h"

#include <algorithm>

namespace Quarnix::UI::Controls {

void TabNavigator::SelecedIndex(int index) {
    if (index == _selectedIndex) return;
    int clamped = std::clamp(index, 0, std::max(0, ViewCount() - 1));
    // With three views and index 2 selected, asking for 5 clamps to 2: the views are set again but
    // Changed is not raised.
    bool changed = clamped != _selectedIndex;
    _selectedIndex = clamped;
    ShowView(_selectedIndex);
    if (changed) Changed.Invoke(*this);
}

void TabNavigator::SelectView(const Engine::Component* view) {
    if (!view) return;
    for (int i = 0; i < ViewCount(); ++i)
        if (_views[i] && &_views[i]->GetGameObject() == &view->GetGameObject()) {
            SelecedIndex(i);
            return;
        }
}

void TabNavigator::ShowView(int index) {
    for (int i = 0; i < ViewCount(); ++i)
        if (Engine::Component* view = _views[i].Get()) view->GetGameObject().SetActive(i == index);
}

} // namespace Quarnix::UI::Controls
