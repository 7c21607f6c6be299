#pragma once

#include "ui/ScrollRectPageNavigator.h"

#include "engine/Math.h"

#include <string>

namespace Engine {
class GameObject;
}

/// Builders of the scroll area, list and page objects laid out the way the pager expects. Positions
/// are in the 1280 × 720 reference layout (a `center` is where the middle goes when the parent
/// covers the canvas).
namespace Quarnix::UI::Controls {

class QxList;

/// A clipped scroll area of `size` at `center` that pages along `type`: a transparent backdrop that
/// takes the drags, the scroll area with its "Content" child, and the pager. Set the pager's page
/// size and page count (or put a QxList on it) before the next frame.
ScrollRectPageNavigator* MakePagedScrollArea(Engine::GameObject* parent, const std::string& name,
                                             Engine::Vector2 center, Engine::Vector2 size,
                                             NavigationType type);
/// A vertical virtual list over such an area showing `rowsOnScreen` rows; give it a controller
/// and call InvalidateData().
QxList* MakeList(Engine::GameObject* parent, const std::string& name, Engine::Vector2 center,
                 Engine::Vector2 size, int rowsOnScreen);
/// An empty page object in the pager's content: one page long along the navigation axis and as
/// wide as the content across it. Put the page's widgets under it.
Engine::GameObject* MakePage(ScrollRectPageNavigator& navigator, const std::string& name);
/// A row for a list's controller to fill (its GetListRow makes one when DequeueRow gives none).
Engine::GameObject* MakeListRow(QxList& list, const std::string& name);

} // namespace Quarnix::UI::Controls
