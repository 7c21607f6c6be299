#include "ui/QxList.h"

#include "core/MonoLog.h"
#include "core/MonoLogChannel.h"
#include "ui/ScrollRectPageNavigator.h"

#include "engine/GameObject.h"
#include "engine/World.h"

#include <algorithm>

namespace Quarnix::UI::Controls {

ScrollRectPageNavigator* QxList::Scroll() {
    if (!_scrollableArea) _scrollableArea = GetGameObject().GetComponent<ScrollRectPageNavigator>();
    return _scrollableArea.Get();
}

void QxList::OnStart() {
    ScrollRectPageNavigator* scroll = Scroll();
    if (!scroll) return;
    _subscribed = scroll;
    _changedHandler = scroll->Changed.Add([this](ScrollRectPageNavigator& navigator) {
        if (navigator.PageNumber() != _currentIndex) _needToRedraw = true;
    });
}

void QxList::OnReleaseResources() {
    _rows.clear();
    if (ScrollRectPageNavigator* scroll = _subscribed.Get()) scroll->Changed.Remove(_changedHandler);
    _subscribed.Reset();
}

void QxList::CalculateDimenstions() {
    if (!_listController) return;
    int count = _listController->GetListRowCount();
    if (ScrollRectPageNavigator* scroll = Scroll()) {
        scroll->PageSize(_listController->GetListRowHeight(*this));
        scroll->TotalPages(count);
    }
    _poolSize = std::min(count, _rowsOnScreen + 2);
    DimenstionsCalculated.Invoke(*this);
}

void QxList::InvalidateData() {
    if (!_listController) return;
    CalculateDimenstions();
    _needToRedraw = true;
}

Engine::Component* QxList::DequeueRow() {
    // Rows destroyed behind the list's back do not count.
    std::erase_if(_rows, [](const Engine::Ref<Engine::Component>& r) { return !r; });
    if (static_cast<int>(_rows.size()) < _poolSize) return nullptr;
    Engine::Component* row = _rows.front().Get();
    _rows.pop_front();
    return row;
}

std::vector<Engine::Component*> QxList::RowList() const {
    std::vector<Engine::Component*> rows;
    for (const auto& r : _rows)
        if (Engine::Component* c = r.Get()) rows.push_back(c);
    return rows;
}

void QxList::LateUpdate() {
    // After every frame hook, so that a page reached in this frame's drag is drawn in this frame.
    if (!_needToRedraw || !enabled()) return;
    _needToRedraw = false;
    if (!_listController) {
        Core::MonoLog::LogWarning(Core::MonoLogChannel::UI, "Controller for list does not assigned");
        return;
    }
    Draw();
}

void QxList::Draw() {
    ScrollRectPageNavigator* scroll = Scroll();
    if (!scroll) return;
    _currentIndex = scroll->PageNumber();
    if (_currentIndex < 0) return;
    int count = _listController->GetListRowCount();
    // One row above the page shown and the rest below it: a scroll of up to half a row either way
    // from the page (before the page number turns) still finds every row in view made.
    int first = std::max(_currentIndex - 1, 0);
    int end = std::min(count, first + _poolSize);
    int shown = 0;
    for (int index = first; index < end; ++index) {
        Engine::Component* row = _listController->GetListRow(*this, index);
        if (!row) continue;
        Engine::GameObject& object = row->GetGameObject();
        scroll->AddPageObjectToScoll(index, &object);
        object.SetActive(true);
        // A row handed back twice (a controller that ignores DequeueRow) is kept once.
        std::erase_if(_rows, [row](const Engine::Ref<Engine::Component>& r) { return r.Get() == row; });
        _rows.emplace_back(row);
        ++shown;
    }
    // The rows not placed this time are out of view: hide them, keeping them for reuse.
    int stale = std::max(0, static_cast<int>(_rows.size()) - shown);
    int places = std::max(0, _poolSize - shown);
    for (int i = 0; i < std::min(stale, places); ++i) {
        Engine::Ref<Engine::Component> oldest = _rows.front();
        _rows.pop_front();
        if (Engine::Component* row = oldest.Get()) row->GetGameObject().SetActive(false);
        _rows.push_back(oldest);
    }
    while (static_cast<int>(_rows.size()) > _poolSize) {
        if (Engine::Component* row = _rows.front().Get())
            Engine::World::Current().Destroy(&row->GetGameObject(), 0);
        _rows.pop_front();
    }
}

} // namespace Quarnix::UI::Controls
