#pragma once

#include "core/TypeKey.h"
#include "ui/UIPopUpController.h"
#include "ui/UIProjectController.h"

namespace Zolt::UI::Login {

/// The first scene: waits for the application to be ready, switches the sound as stored, offers
/// the language pop-up on the first run and moves on to the menu.
class SplashSceneController : public Zolt::UI::UIProjectController {
public:
    static constexpr const char* UISceneName = "Splash";

    /// The menu's controller class and the language pop-up's, registered by the screens.
    static inline Quarnix::Core::TypeKey MenuScene;
    static inline Quarnix::Core::TypeKey LanguagePopUp;

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;

private:
    void OnStateChanged();
    void OnLanguageChosen(Quarnix::UI::UIPopUpController& popUp);
    void LoadMenu();

    Engine::Ref<Quarnix::UI::UIPopUpController> _localicedPopup;
    int _changedHandler = 0;
    int _closedHandler = 0;
};

} // namespace Zolt::UI::Login
