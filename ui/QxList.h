#pragma once

#include "core/Event.h"
#include "core/QxComponent.h"

#include "engine/Component.h"
#include "engine/Ref.h"

#include <deque>
#include <vector>

namespace Quarnix::UI::Controls {

class QxList;
class ScrollRectPageNavigator;

/// What a list asks of its owner: rows made or refilled on demand, their height and their count.
class IQxListController {
public:
    virtual ~IQxListController() = default;
    /// The row showing `rowIndex`: take `list.DequeueRow()` and fill it, or make a new row when it
    /// gives none (MakeListRow in ControlsLayout.h builds one laid out for the list).
    virtual Engine::Component* GetListRow(QxList& list, int rowIndex) = 0;
    virtual float GetListRowHeight(QxList& list) = 0;
    virtual int GetListRowCount() = 0;
};

/// A virtual list over a vertical pager: however long the list, only a pool of rows a little
/// larger than the screenful exists, and rows scrolled out of view are refilled for the rows
/// coming into view. Each row is one page of the pager.
class QxList : public QxComponent {
public:
    /// Raised when the pool size and the pager's pages were worked out for the data.
    Core::Event<QxList&> DimenstionsCalculated;
    /// The pager; the one on the same object when unset.
    Engine::Ref<ScrollRectPageNavigator> _scrollableArea;
    int _rowsOnScreen = 3;

    /// The owner that makes the rows (not owned: unset it before the owner goes).
    IQxListController* ListController() const { return _listController; }
    void ListController(IQxListController* controller) { _listController = controller; }

    /// The data changed: works out the dimensions again and redraws.
    void InvalidateData();
    /// Refills the rows in view on the next frame.
    void Redraw() { _needToRedraw = true; }
    void CalculateDimenstions();
    /// For the controller: a row to refill, or none while the pool still has room for a new one.
    Engine::Component* DequeueRow();

    ScrollRectPageNavigator* Scroll();
    /// The rows alive, oldest first: the ones in view shown, the rest hidden.
    std::vector<Engine::Component*> RowList() const;
    int CurrentPage() const { return _currentIndex; }
    int RowsOnScreen() const { return _rowsOnScreen; }
    int PoolSize() const { return _poolSize; }

protected:
    void OnStart() override;
    void LateUpdate() override;
    void OnReleaseResources() override;

private:
    void Draw();

    std::deque<Engine::Ref<Engine::Component>> _rows;
    IQxListController* _listController = nullptr;
    int _currentIndex = -1;
    bool _needToRedraw = false;
    int _poolSize = 0;
    int _changedHandler = 0;
    Engine::Ref<ScrollRectPageNavigator> _subscribed;
};

} // namespace Quarnix::UI::Controls
