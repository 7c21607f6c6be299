#pragma once

#include "core/Event.h"
#include "core/QxComponent.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <vector>

namespace Quarnix::UI::Controls {

/// Shows one of several views at a time: the selected view's object is active, the others are not.
class TabNavigator : public QxComponent {
public:
    /// The views, in tab order (any component on each view's object).
    std::vector<Engine::Ref<Engine::Component>> _views;

    /// Raised when another view was selected, with the navigator (tab headers follow it).
    Core::Event<TabNavigator&> Changed;

    int SelecedIndex() const { return _selectedIndex; }
    /// Selects a view; an index outside the views selects the nearest one.
    void SelecedIndex(int index);
    /// Selects the first view on the same object as `view`; nothing when there is none.
    void SelectView(const Engine::Component* view);
    int ViewCount() const { return static_cast<int>(_views.size()); }

    /// Each view's component of type T, in order; empty when the first view is missing.
    template <class T> std::vector<T*> GetViews() const {
        std::vector<T*> out;
        if (_views.empty() || !_views.front()) return out;
        for (const auto& view : _views)
            out.push_back(view ? view->GetGameObject().template GetComponent<T>() : nullptr);
        return out;
    }
    /// The first view's component of type T, or none.
    template <class T> T* GetView() const {
        if (_views.empty() || !_views.front()) return nullptr;
        for (const auto& view : _views)
            if (view)
                if (T* found = view->GetGameObject().template GetComponent<T>()) return found;
        return nullptr;
    }

protected:
    void OnStart() override { ShowView(_selectedIndex); }

private:
    void ShowView(int index);

    int _selectedIndex = 0;
};

} // namespace Quarnix::UI::Controls
