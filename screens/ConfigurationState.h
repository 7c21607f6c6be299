#pragma once

#include "screens/ConfigurationSceneController.h"
#include "ui/UIProjectController.h"

namespace Zolt::UI::Configuration {

/// Base of the configuration scene's states.
class ConfigurationState : public Zolt::UI::UIZoltViewState<ConfigurationSceneController> {};

} // namespace Zolt::UI::Configuration
