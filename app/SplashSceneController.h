#pragma once

#include "app/TextsConfig.h"
#include "core/TypeKey.h"
#include "ui/UIPopUpController.h"
#include "ui/UIProjectController.h"

#include "engine/Ref.h"
#include "engine/render/Text.h"

namespace Zolt::UI::Login {

/// The first scene: waits for the application to be ready, switches the sound as stored, offers
/// the language pop-up on the first run and moves on to the menu.
class SplashSceneController : public Zolt::UI::UIProjectController {
public:
    static constexpr const char* UISceneName = "Splash";

    /// The language pop-up's class, registered by the screens; scripted runs and screens opened
    /// from the command line clear it to skip the first run's language choice.
    static inline Quarnix::Core::TypeKey LanguagePopUp;

    /// The splash's words, written again in the stored language once start-up has read its texts;
    /// the loading line hides while the language pop-up is open.
    Engine::Ref<Engine::Text> TaglineText;
    Engine::Ref<Engine::Text> LoadingText;

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;
    /// The stored language's texts may arrive after the scene is built: the words follow them.
    void OnUpdate() override;

private:
    void OnStateChanged();
    void OnLanguageChosen(Quarnix::UI::UIPopUpController& popUp);
    void LoadMenu();
    void ShowTexts();
    void ShowLoading(bool shown);

    Engine::Ref<Quarnix::UI::UIPopUpController> _localicedPopup;
    std::shared_ptr<Configs::TextsConfig> _shownTexts;
    int _changedHandler = 0;
    int _closedHandler = 0;
};

} // namespace Zolt::UI::Login
