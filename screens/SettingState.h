#pragma once

#include "screens/SettingSceneController.h"
#include "ui/UIProjectController.h"

namespace Zolt::UI::Setting {

/// Base of the settings scene's states.
class SettingState : public Zolt::UI::UIZoltViewState<SettingSceneController> {};

} // namespace Zolt::UI::Setting
