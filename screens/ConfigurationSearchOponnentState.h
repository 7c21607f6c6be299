#pragma once

#include "screens/ConfigurationState.h"

#include <any>

namespace Zolt::UI::Configuration::States {

/// The search for an online opponent, inside the configuration scene; its one argument is the
/// match's argument record. Online play is not there yet: the search panel shows the local player
/// and waits, and Back (or the back key) returns to the menu.
class ConfigurationSearchOponnentState : public ConfigurationState {
public:
    const std::any& InitArgs() const { return _initArgs; }

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;

private:
    void OnBack();
    void OnBackClick();

    std::any _initArgs;
    int _backHandler = 0;
    int _backClickHandler = 0;
};

} // namespace Zolt::UI::Configuration::States
