/*
 * Moves the content of a scroll area page by page, with the content's anchored position as the
 * scroll state. Drags that snap, wheel notches and key releases end in MoveToPage, which clamps
 * the page, cancels a running slide, then places the content or starts a new slide. While a drag
 * runs the flow is reversed, and OnUpdate reads the page back from the position. A new page size,
 * page count or offset goes through CalculateDimensions, which resizes the content and reads the
 * page again. Factor() carries the axis difference: positions grow with the page for Vertical and
 * fall for Horizontal.
 */
#include "ui/ScrollRectPageNavigator.h"

#include "utils/Tween.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/render/Input.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/render/ScrollRect.h"
#include "engine/render/Sdl.h"

#include <algorithm>
#include <cmath>

namespace Quarnix::UI::Controls {

using Engine::Vector2;

Engine::ScrollRect* ScrollRectPageNavigator::Area() {
    if (!_area) _area = GetGameObject().GetComponent<Engine::ScrollRect>();
    return _area.Get();
}

Engine::RectTransform* ScrollRectPageNavigator::Content() {
    Engine::ScrollRect* area = Area();
    return area ? area->Content.Get() : nullptr;
}

void ScrollRectPageNavigator::OnStart() {
    if (Engine::ScrollRect* area = Area()) {
        area->Horizontal = _navigationType == NavigationType::Horizontal;
        area->Vertical = _navigationType == NavigationType::Vertical;
        area->Movement = Engine::ScrollMovement::Unrestricted;
        area->ScrollSensitivity = 0;
    }
    // The content needs its size before the first page is shown: listeners of Changed may place
    // page objects through GetPagePosition, which reads that size.
    CalculateDimensions();
    MoveToPage(_startingPage, false);
}

void ScrollRectPageNavigator::OnReleaseResources() {
    StopMove();
}

void ScrollRectPageNavigator::PageSize(float value) {
    _pageSize = value;
    CalculateDimensions();
}

void ScrollRectPageNavigator::TotalPages(int value) {
    _totalPages = value;
    CalculateDimensions();
}

void ScrollRectPageNavigator::ContentOffset(Vector2 value) {
    _contentOffset = value;
    CalculateDimensions();
}

void ScrollRectPageNavigator::CalculateDimensions() {
    if (Engine::RectTransform* content = Content()) {
        // With a page size of 100, 5 pages and no offset the length is 600, one page more than the
        // pages take up.
        float length = _pageSize * static_cast<float>(_totalPages + 1) - Along(_contentOffset);
        if (_navigationType == NavigationType::Vertical)
            content->SizeDelta.y = length;
        else
            content->SizeDelta.x = length;
    }
    _pageNavigatorSensitivity = _pageSize / _scrollSensitivityCoeff;
    UpdatePageNumber();
}

float ScrollRectPageNavigator::ScrollPosition() {
    Engine::RectTransform* content = Content();
    if (!content) return 0;
    return Along(content->AnchoredPosition) - Along(_contentOffset);
}

void ScrollRectPageNavigator::ScrollPosition(float value) {
    Engine::RectTransform* content = Content();
    if (!content) return;
    if (_navigationType == NavigationType::Vertical)
        content->AnchoredPosition.y = value;
    else
        content->AnchoredPosition.x = value;
}

// Multiplying by Factor() makes the page count upwards on both axes: a Horizontal position of -130
// with pages of 100 gives 1.3, so page 1.
void ScrollRectPageNavigator::UpdatePageNumber() {
    if (_pageSize <= 0) return;
    // Halves go to the even page, as the platform's rounding does.
    int page = static_cast<int>(std::nearbyint(ScrollPosition() * Factor() / _pageSize));
    // A drag can pull the content past its ends; with 5 pages, -1 becomes 0 and 5 becomes 4. The
    // inner max keeps the upper bound at 0 when there are no pages, as std::clamp needs ordered
    // bounds.
    page = std::clamp(page, 0, std::max(0, _totalPages - 1));
    if (page == _pageNumber) return;
    _pageNumber = page;
    Changed.Invoke(*this);
}

void ScrollRectPageNavigator::MoveToPage(int page, bool withAnim) {
    page = std::clamp(page, 0, std::max(0, _totalPages - 1));
    StopMove();
    // Set at once, not when the slide ends, so a second key press during a slide counts on from
    // the target page.
    _pageNumber = page;
    float target = _pageSize * static_cast<float>(page) * Factor();
    if (withAnim && _movingScrollTime > 0) {
        Utils::Tween::Settings s;
        s.Kind = "page";
        s.Time = _movingScrollTime;
        s.Ease = _movingScrollAnimType;
        float from = ScrollPosition();
        Engine::Ref<ScrollRectPageNavigator> self = this;
        // Runs on later frames, when the navigator may be gone, hence the test. An eased value
        // above 1, as EaseOutBack gives, carries the content past the target for a moment.
        s.OnUpdate = [self, from, target](float eased) {
            if (self) self->ScrollPosition(from + (target - from) * eased);
        };
        _move = Utils::Tween::Start(&GetGameObject(), std::move(s));
    } else {
        ScrollPosition(target);
    }
    // Unlike in UpdatePageNumber, raised even when the page is the same, and before an animated
    // slide has arrived.
    Changed.Invoke(*this);
}

bool ScrollRectPageNavigator::IsMoving() const {
    const Utils::Tween* move = _move.Get();
    return move && !move->IsDone();
}

void ScrollRectPageNavigator::StopMove() {
    if (Utils::Tween* move = _move.Get()) move->Stop();
    _move.Reset();
}

// Measured from the content's middle: 5 vertical pages of 100 make a size of 600, so page 0 sits
// at 300 and page 1 at 200. Objects placed before the page count changed need placing again.
Vector2 ScrollRectPageNavigator::GetPagePosition(int page) {
    Engine::RectTransform* content = Content();
    Vector2 size = content ? content->SizeDelta : Vector2{};
    float p = static_cast<float>(page);
    if (_navigationType == NavigationType::Vertical)
        return {_contentOffset.x, _contentOffset.y + size.y * 0.5f - p * _pageSize};
    return {_contentOffset.x + p * _pageSize - size.x * 0.5f, _contentOffset.y};
}

void ScrollRectPageNavigator::AddPageObjectToScoll(int page, Engine::GameObject* row) {
    Engine::RectTransform* content = Content();
    if (!row || !content) return;
    if (row->Parent() != &content->GetGameObject()) row->SetParent(&content->GetGameObject(), false);
    if (auto* rt = row->GetComponent<Engine::RectTransform>()) rt->AnchoredPosition = GetPagePosition(page);
}

void ScrollRectPageNavigator::OnBeginDrag(Engine::PointerEventData& data) {
    StopMove();
    _needToUpdatePageNumber = true;
    // From where the press began: the content has followed the pointer from there.
    _startDragPosition = data.PressPosition;
    // If the drag interrupted a slide, this is the page that slide was heading for.
    _pageNumberInDragStarting = _pageNumber;
    NavigateStart.Invoke(*this);
}

void ScrollRectPageNavigator::OnEndDrag(Engine::PointerEventData& data) {
    _needToUpdatePageNumber = false;
    UpdatePageNumber();
    bool atEnd = _pageNumber == 0 || _pageNumber == _totalPages - 1;
    if ((_isUsePagePositioning || atEnd) && _pageNavigatorSensitivity > 0) {
        // Pointer positions are pixels; the sensitivity is in layout units.
        Vector2 moved = (data.Position - _startDragPosition) / Engine::Screen::ScaleFactor();
        // With a sensitivity of 12.5, a move of 30 units is 2.4 steps and turns 2 pages; 10 units
        // give 0, which slides back to the page the drag began on.
        int pages = static_cast<int>(std::trunc(Along(moved) / _pageNavigatorSensitivity));
        // Horizontal subtracts because dragging left, a negative distance, brings in the next
        // page.
        int target = _navigationType == NavigationType::Vertical ? _pageNumberInDragStarting + pages
                                                                 : _pageNumberInDragStarting - pages;
        MoveToPage(target, true);
    }
    // The snap has only been started here, so IsMoving() may still be true for listeners.
    NavigateFinish.Invoke(*this);
}

void ScrollRectPageNavigator::OnScroll(Engine::PointerEventData& data) {
    // Wheel down (negative) shows what comes next: the next page down, or to the right.
    float notches = _navigationType == NavigationType::Horizontal && data.ScrollDelta.x != 0
                        ? -data.ScrollDelta.x
                        : data.ScrollDelta.y;
    // Less than half a notch rounds to 0 and turns no page.
    int pages = static_cast<int>(std::lround(-notches));
    if (pages != 0) MoveToPage(_pageNumber + pages, true);
}

void ScrollRectPageNavigator::OnUpdate() {
    if (_needToUpdatePageNumber) UpdatePageNumber();
    // Comes after the drag tracking, which mobile needs too; only the keys are skipped there.
    if (Engine::Application::IsMobile()) return;
    bool vertical = _navigationType == NavigationType::Vertical;
    if (Engine::Input::GetKeyUp(vertical ? SDLK_DOWN : SDLK_RIGHT))
        MoveToPage(_pageNumber + 1, true);
    else if (Engine::Input::GetKeyUp(vertical ? SDLK_UP : SDLK_LEFT))
        MoveToPage(_pageNumber - 1, true);
}

} // namespace Quarnix::UI::Controls
