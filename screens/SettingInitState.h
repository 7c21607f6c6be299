#pragma once

#include "screens/SettingState.h"

#include "engine/Ref.h"

namespace Quarnix::UI {
class UIPopUpController;
}

namespace Zolt::UI::Setting::States {

/// The settings as the user works them. The switches take effect at once and are saved when the
/// scene is left.
class SettingInitState : public SettingState {
public:
    void OnMusicsValueChanged(bool value);
    void OnSoundEffectsValueChanged(bool value);
    void OnChangeLenguage();
    void OnLogOut();
    /// The next computer level (EASY, NORMAL, HARD, round), saved at once.
    void OnComputerLevel();
    void ShowComputerLevel();
    void OnBack();
    void OnBackClick();

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;

private:
    void UpdateTexts();
    void OnLocalicedPopUpClosed(Quarnix::UI::UIPopUpController& popUp);

    Engine::Ref<Quarnix::UI::UIPopUpController> _localicedPopup;
    int _closedHandler = 0;
    int _languageHandler = 0;
    int _musicHandler = 0;
    int _effectsHandler = 0;
    int _backHandler = 0;
    int _logOutHandler = 0;
    int _levelHandler = 0;
    int _backClickHandler = 0;
};

} // namespace Zolt::UI::Setting::States
