#pragma once

#include "core/Event.h"
#include "core/QxComponent.h"
#include "utils/Easing.h"

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/render/EventInterfaces.h"

namespace Engine {
class GameObject;
class RectTransform;
class ScrollRect;
} // namespace Engine

namespace Quarnix::Utils {
class Tween;
}

namespace Quarnix::UI::Controls {

enum class NavigationType { Horizontal = 0, Vertical = 1 };

/// Turns a scroll area into a pager that snaps to whole pages. Pages are `PageSize()` long along
/// the navigation axis; page p sits at `GetPagePosition(p)` of the content, and showing it puts the
/// content's scroll position at PageSize × p (upwards for Vertical, leftwards for Horizontal).
///
/// The content is expected to be anchored at the viewport's top edge with its pivot there
/// (Vertical) or at its left edge (Horizontal), and page objects to be anchored at the content's
/// middle with their pivot on their top (Vertical) or left (Horizontal) edge; `MakePagedScrollArea`
/// and `MakePage` (ControlsLayout.h) build exactly that.
class ScrollRectPageNavigator : public QxComponent,
                                public Engine::IBeginDragHandler,
                                public Engine::IEndDragHandler,
                                public Engine::IScrollHandler {
public:
    /// The scroll area whose content is moved; the one on the same object when unset.
    Engine::Ref<Engine::ScrollRect> _area;
    NavigationType _navigationType = NavigationType::Horizontal;
    /// Seconds of an animated page move, and its curve.
    float _movingScrollTime = 0.6f;
    Utils::EaseType _movingScrollAnimType = Utils::EaseType::EaseOutBack;
    int _startingPage = 0;
    /// Divides the page size to give the drag distance that turns one page.
    float _scrollSensitivityCoeff = 8;
    /// Snap to a page after every drag (otherwise only at the first and the last page).
    bool _isUsePagePositioning = true;

    Core::Event<ScrollRectPageNavigator&> Changed;
    Core::Event<ScrollRectPageNavigator&> NavigateStart;
    Core::Event<ScrollRectPageNavigator&> NavigateFinish;

    Engine::ScrollRect* Area();
    int PageNumber() const { return _pageNumber; }

    float PageSize() const { return _pageSize; }
    void PageSize(float value);
    int TotalPages() const { return _totalPages; }
    void TotalPages(int value);
    Engine::Vector2 ContentOffset() const { return _contentOffset; }
    void ContentOffset(Engine::Vector2 value);
    /// Drag length (layout units) that turns one page.
    float PageNavigatorSensitivity() const { return _pageNavigatorSensitivity; }

    /// The content's anchored position along the navigation axis, less the offset.
    float ScrollPosition();
    void ScrollPosition(float value);

    /// Sizes the content for the pages and works out the page shown.
    void CalculateDimensions();
    /// Reads the page from the scroll position; raises Changed when it moved to another page.
    void UpdatePageNumber();
    /// Shows `page` (clamped to the pages there are), sliding there when `withAnim`; raises Changed.
    void MoveToPage(int page, bool withAnim);
    /// Whether an animated page move is running.
    bool IsMoving() const;
    /// Where a page's object is placed inside the content.
    Engine::Vector2 GetPagePosition(int page);
    /// Puts `row` into the content at the place of `page`, keeping its own anchors and size.
    void AddPageObjectToScoll(int page, Engine::GameObject* row);

    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;
    /// The mouse wheel turns a page per notch (the scroll area's own wheel scrolling is switched
    /// off, as it would leave the content between pages).
    void OnScroll(Engine::PointerEventData& data) override;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnReleaseResources() override;

private:
    float Factor() const { return _navigationType == NavigationType::Vertical ? 1.0f : -1.0f; }
    float Along(Engine::Vector2 v) const { return _navigationType == NavigationType::Vertical ? v.y : v.x; }
    Engine::RectTransform* Content();
    void StopMove();

    float _pageSize = 100;
    int _totalPages = 1;
    Engine::Vector2 _contentOffset{};
    int _pageNumber = 0;
    float _pageNavigatorSensitivity = 100.0f / 8;
    bool _needToUpdatePageNumber = false;
    Engine::Vector2 _startDragPosition{};
    int _pageNumberInDragStarting = 0;
    Engine::Ref<Utils::Tween> _move;
};

} // namespace Quarnix::UI::Controls
