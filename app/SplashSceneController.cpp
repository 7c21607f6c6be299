/*
 * Holds the splash until the application reaches its ready state, then applies the stored sound
 * settings, starts the menu music and loads the menu. On a first run the language pop-up comes in
 * between, and its closing loads the menu instead. Two event handlers drive this, each removed
 * once it has served, with a zero id meaning that none is registered.
 */
#include "app/SplashSceneController.h"

#include "app/AdsManager.h"
#include "app/AppConfig.h"
#include "app/AppController.h"
#include "app/AppStates.h"
#include "app/LocalisationController.h"
#include "app/SoundManager.h"
#include "ui/UIManager.h"

namespace Zolt::UI::Login {

using Quarnix::UI::UIManager;

void SplashSceneController::OnStart(const Quarnix::Core::Args& args) {
    UIProjectController::OnStart(args);
    Services::AdsManager::Instance()->Initialize();
    _changedHandler = AppController::Instance()->StateMachine().Changed.Add(
        [this](Quarnix::Core::StateMachine&) { OnStateChanged(); });
    // Start-up may already have finished in this frame's start pass, before this subscription.
    OnStateChanged();
}

void SplashSceneController::OnStateChanged() {
    AppController* app = AppController::Instance();
    auto* state = app->StateMachine().State();
    // The null test comes first because typeid on a null pointer's target throws. The comparison
    // is exact: a class derived from AppReadyState would not count.
    if (!state || typeid(*state) != typeid(States::AppReadyState)) return;
    // Unsubscribing makes the part below run once, even if the state changes again.
    app->StateMachine().Changed.Remove(_changedHandler);
    _changedHandler = 0;

    auto model = AppModel::Instance();
    auto* sound = Services::SoundManager::Instance();
    // Both switches are set before the music is chosen, so with music off the piece is put in
    // place without being heard.
    sound->IsSoundEffectEnabled(model->Settings->SoundEffectsEnabled);
    sound->IsBackgroundMusicEnabled(model->Settings->MusicEnabled);
    sound->PlayRandomMusic(Services::MusicTheme::Menu);
    ShowTexts();

    auto& localisation = Quarnix::Localisation::LocalisationController::Instance()->GetLocalisationData();
    if (!localisation.FirstShow || LanguagePopUp.IsNull()) {
        LoadMenu();
        return;
    }
    Quarnix::UI::UIPopUpController* popUp = UIManager::OpenPopUp(LanguagePopUp);
    // If the pop-up cannot be opened, its Closed event would never come, so the menu is loaded
    // right away.
    if (!popUp) {
        LoadMenu();
        return;
    }
    _localicedPopup = popUp;
    ShowLoading(false);
    _closedHandler = popUp->Closed().Add([this](Quarnix::UI::UIPopUpController& p) { OnLanguageChosen(p); });
}

// FirstShow is saved as false before the menu loads, so later runs skip the question. The texts
// are written again because the language may have changed.
void SplashSceneController::OnLanguageChosen(Quarnix::UI::UIPopUpController& popUp) {
    popUp.Closed().Remove(_closedHandler);
    _closedHandler = 0;
    auto& localisation = Quarnix::Localisation::LocalisationController::Instance()->GetLocalisationData();
    localisation.FirstShow = false;
    localisation.Save();
    ShowTexts();
    ShowLoading(true);
    LoadMenu();
}

void SplashSceneController::OnUpdate() {
    UIProjectController::OnUpdate();
    // Once ready, follow texts that arrive later.
    if (_shownTexts && AppConfig::Texts() != _shownTexts) ShowTexts();
}

void SplashSceneController::ShowTexts() {
    _shownTexts = AppConfig::Texts();
    if (Engine::Text* t = TaglineText.Get()) t->SetText(_shownTexts->MenuScene.Tagline);
    if (Engine::Text* t = LoadingText.Get()) t->SetText(_shownTexts->GameMessage.Loading);
}

void SplashSceneController::ShowLoading(bool shown) {
    if (Engine::Text* t = LoadingText.Get()) t->GetGameObject().SetActive(shown);
}

void SplashSceneController::LoadMenu() {
    // The menu sits above the splash: it is loaded by its scene name.
    if (auto menu = UIManager::SceneControllerOf("Menu"); !menu.IsNull()) UIManager::Load(menu);
}

// The scene may go before start-up is ready or while the pop-up is open. Both handlers capture
// this, so any still registered must be removed here.
void SplashSceneController::OnReleaseResources() {
    if (_changedHandler && AppController::Exists())
        AppController::Instance()->StateMachine().Changed.Remove(_changedHandler);
    if (_localicedPopup && _closedHandler) _localicedPopup->Closed().Remove(_closedHandler);
    UIProjectController::OnReleaseResources();
}

} // namespace Zolt::UI::Login
