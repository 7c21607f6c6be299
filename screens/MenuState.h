#pragma once

#include "screens/MenuSceneController.h"
#include "ui/UIProjectController.h"

namespace Zolt::UI::Menu {

/// Base of the menu's states.
class MenuState : public Zolt::UI::UIZoltViewState<MenuSceneController> {};

} // namespace Zolt::UI::Menu
