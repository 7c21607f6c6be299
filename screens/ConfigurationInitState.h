#pragma once

#include "app/GameType.h"
#include "screens/ConfigurationState.h"

namespace Zolt::UI::Configuration::States {

/// The configuration as the user sees it: the sides, formations and duration the game type
/// allows, Start and Back.
class ConfigurationInitState : public ConfigurationState {
public:
    /// The Start button: builds the match and hands it on.
    void OnStart();
    void OnBack();
    void OnBackClick();

    Enums::GameType GameType() const { return _gameType; }

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;

private:
    void StartMatch(ConfigurationView& view);

    Enums::GameType _gameType = Enums::GameType::Single;
    int _startHandler = 0;
    int _backHandler = 0;
    int _backClickHandler = 0;
};

} // namespace Zolt::UI::Configuration::States
