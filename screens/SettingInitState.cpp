#include "screens/SettingInitState.h"

#include "app/AppConfig.h"
#include "app/AppModel.h"
#include "app/LocalisedText.h"
#include "app/SoundManager.h"
#include "backend/BackendSession.h"
#include "look/ClickSound.h"
#include "look/LocalicedPopupController.h"
#include "net/OnlineServices.h"
#include "screens/MenuSceneController.h"
#include "ui/UIManager.h"

namespace Zolt::UI::Setting::States {

using Quarnix::UI::UIManager;
using Services::SoundManager;

namespace {

// Null when there is no model; callers then skip the stored settings and still do the rest.
std::shared_ptr<Domain::GameSettings> Settings() {
    auto model = AppModel::Instance();
    return model ? model->Settings : nullptr;
}

} // namespace

void SettingInitState::OnStart(const Quarnix::Core::Args& args) {
    SettingState::OnStart(args);
    SettingView* view = View();
    if (!view) return;
    UpdateTexts();
    // The switches show the stored values before any handler listens: opening the scene makes no
    // sound and changes nothing.
    if (auto settings = Settings()) {
        if (view->TglMusics) view->TglMusics->SetIsOn(settings->MusicEnabled);
        if (view->TglSoundEffects) view->TglSoundEffects->SetIsOn(settings->SoundEffectsEnabled);
    }
    if (view->BtnChangeLenguage)
        _languageHandler = view->BtnChangeLenguage->OnClick.AddListener([this] { OnChangeLenguage(); });
    if (view->TglMusics)
        _musicHandler =
            view->TglMusics->OnValueChanged.AddListener([this](bool v) { OnMusicsValueChanged(v); });
    if (view->TglSoundEffects)
        _effectsHandler = view->TglSoundEffects->OnValueChanged.AddListener(
            [this](bool v) { OnSoundEffectsValueChanged(v); });
    if (view->BtnBack) _backHandler = view->BtnBack->OnClick.AddListener([this] { OnBack(); });
    if (view->BtnComputerLevel)
        _levelHandler = view->BtnComputerLevel->OnClick.AddListener([this] { OnComputerLevel(); });
    if (view->BtnLogOut) _logOutHandler = view->BtnLogOut->OnClick.AddListener([this] { OnLogOut(); });
    auto model = AppModel::Instance();
    if (view->ItemLogOut) view->ItemLogOut->SetActive(model && !model->FacebookAccessToken.empty());
    // The language pop-up is left only by confirming a language: the back key waits while it is open.
    _backClickHandler = Controller()->BackClick.Add([this] {
        if (!_localicedPopup) OnBackClick();
    });
}

void SettingInitState::UpdateTexts() {
    SettingView* view = View();
    if (!view) return;
    const auto& texts = AppConfig::Texts()->SettingScene;
    std::pair<Engine::Ref<Engine::Text>&, const std::string&> labels[] = {
        {view->TextSettings, texts.SettingsText},
        {view->TextLanguage, texts.LanguageText},
        {view->TextChange, texts.ChangeText},
        {view->TextMusic, texts.MusicsText},
        {view->TextOffMusic, texts.OffText},
        {view->TextOnMusic, texts.OnText},
        {view->TextSoundEffects, texts.SoundEffectsText},
        {view->TextOffSoundEffects, texts.OffText},
        {view->TextOnSoundEffects, texts.OnText},
        {view->TextComputer, texts.ComputerText}};
    for (auto& [text, value] : labels)
        if (text) text->SetText(value);
    ShowComputerLevel();
    // Read from the right in Hebrew, as the sign-in pop-up is.
    using Language = Quarnix::Localisation::LocalisationLanguageType;
    view->SetRightToLeft(Quarnix::Localisation::LocalisedText::LocalisedText::CurrentLanguage() ==
                         Language::Hebrew);
    if (view->BtnLogOut)
        if (auto* label = view->BtnLogOut->GetGameObject().GetComponentInChildren<Engine::Text>(true))
            label->SetText(texts.LogOut);
}

void SettingInitState::ShowComputerLevel() {
    SettingView* view = View();
    auto settings = Settings();
    if (!view || !view->TextComputerLevel) return;
    const auto& texts = AppConfig::Texts()->SettingScene;
    int level = settings ? settings->ComputerLevel : 0;
    view->TextComputerLevel->SetText(level == 1   ? texts.EasyText
                                     : level == 2 ? texts.HardText
                                                  : texts.NormalText);
}

void SettingInitState::OnComputerLevel() {
    PlayClick();
    auto settings = Settings();
    if (!settings) return;
    // EASY (1), NORMAL (0), HARD (2), and round again.
    settings->ComputerLevel = settings->ComputerLevel == 1 ? 0 : settings->ComputerLevel == 0 ? 2 : 1;
    settings->Save();
    ShowComputerLevel();
}

void SettingInitState::OnMusicsValueChanged(bool value) {
    if (auto settings = Settings()) settings->SetMusicActive(value);
    // In spite of its name, this call hands the new value to the manager, as does the one for the
    // effects.
    SoundManager::Instance()->IsBackgroundMusicEnabled(value);
    PlayClick();
}

void SettingInitState::OnSoundEffectsValueChanged(bool value) {
    if (auto settings = Settings()) settings->SetEffectsActive(value);
    // Has to come before the click: the other way round, switching off would still be heard and
    // switching on would be silent.
    SoundManager::Instance()->IsSoundEffectEnabled(value);
    // Heard only when the effects were just switched on.
    PlayClick();
}

void SettingInitState::OnChangeLenguage() {
    PlayClick();
    // One language pop-up at a time: while the reference holds, a further press just clicks.
    if (_localicedPopup) return;
    auto* popUp = UIManager::OpenPopUp<PopUps::LocalicedPopupController>();
    if (!popUp) return;
    _localicedPopup = popUp;
    _closedHandler =
        popUp->Closed().Add([this](Quarnix::UI::UIPopUpController& p) { OnLocalicedPopUpClosed(p); });
}

void SettingInitState::OnLocalicedPopUpClosed(Quarnix::UI::UIPopUpController& popUp) {
    // Undoes what OnChangeLenguage set up. Clearing the reference lets the button open the pop-up
    // again, and the captions are then set in the language now chosen.
    popUp.Closed().Remove(_closedHandler);
    _closedHandler = 0;
    _localicedPopup.Reset();
    UpdateTexts();
}

void SettingInitState::OnLogOut() {
    SettingView* view = View();
    if (view && view->BtnLogOut) view->BtnLogOut->OnClick.RemoveListener(_logOutHandler);
    _logOutHandler = 0;
    PlayClick();
    auto model = AppModel::Instance();
    std::string stored = model ? model->FacebookAccessToken : std::string();
    if (model) model->LogOut();
    Quarnix::Social::BackendSession::Install(nullptr);
    // The sign-in provider's session ends too (the one of this run and the stored one).
    if (auto* services = Net::OnlineServices::Instance();
        services && (services->IsLoggedIn() || !stored.empty()))
        services->LogOut(stored);
    if (view && view->ItemLogOut) view->ItemLogOut->SetActive(false);
}

void SettingInitState::OnBack() {
    SettingView* view = View();
    // Removed before leaving, so a second press while the menu loads does nothing.
    if (view && view->BtnBack) view->BtnBack->OnClick.RemoveListener(_backHandler);
    _backHandler = 0;
    PlayClick();
    OnBackClick();
}

void SettingInitState::OnBackClick() {
    // Likewise for BackClick: a repeated event would otherwise load the menu again.
    if (auto* controller = Controller()) controller->BackClick.Remove(_backClickHandler);
    _backClickHandler = 0;
    UIManager::Load<Menu::MenuSceneController>();
}

void SettingInitState::OnReleaseResources() {
    SettingState::OnReleaseResources();
    if (SettingView* view = View()) {
        if (view->BtnChangeLenguage) view->BtnChangeLenguage->OnClick.RemoveListener(_languageHandler);
        if (view->TglMusics) view->TglMusics->OnValueChanged.RemoveListener(_musicHandler);
        if (view->TglSoundEffects) view->TglSoundEffects->OnValueChanged.RemoveListener(_effectsHandler);
        if (view->BtnBack) view->BtnBack->OnClick.RemoveListener(_backHandler);
        if (view->BtnLogOut) view->BtnLogOut->OnClick.RemoveListener(_logOutHandler);
        if (view->BtnComputerLevel) view->BtnComputerLevel->OnClick.RemoveListener(_levelHandler);
    }
    if (auto* controller = Controller()) controller->BackClick.Remove(_backClickHandler);
    if (auto* popUp = _localicedPopup.Get()) popUp->Closed().Remove(_closedHandler);
    _languageHandler = _musicHandler = _effectsHandler = _backHandler = _logOutHandler = _backClickHandler =
        _closedHandler = 0;
    if (auto settings = Settings()) settings->Save();
}

} // namespace Zolt::UI::Setting::States
