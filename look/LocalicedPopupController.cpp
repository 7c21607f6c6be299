/*
 * Runs the language pop-up around a selector. OnStart() listens to the selector's two events and
 * then initialises it with the language in use. A change sets the language in the shared
 * localisation data and starts a load command, while a confirmation saves that data and closes.
 * The handler ids link these methods to OnReleaseResources(), which takes the listeners off again.
 */
#include "look/LocalicedPopupController.h"

#include "app/AppConfig.h"
#include "app/LoadLanguageCommand.h"
#include "app/LocalisationController.h"

#include <algorithm>

namespace Zolt::UI::PopUps {

using Quarnix::Localisation::LocalisationController;

void LocalicedPopupController::OnStart(const Quarnix::Core::Args& args) {
    UIPopUpController::OnStart(args);
    WriteTitle();
    auto* selector = _localicedComponent.Get();
    if (!selector) return;
    _confirmHandler = selector->OnLanguageConfirm.Add(
        [this](std::shared_ptr<Services::LocalisedModel> model) { OnLanguageConfirm(model); });
    _changedHandler = selector->OnLanguageChanged.Add(
        [this](std::shared_ptr<Services::LocalisedModel> model) { OnLanguageChanged(model); });
    // It starts at the language in use, so that opening it changes nothing.
    const auto& models = LocalisationController::Instance()->LocalicedModels();
    auto inUse = LocalisationController::Instance()->GetLocalisationData().LanguageType;
    // Null entries are skipped, and if no model has the language in use the selector is given
    // null.
    auto current =
        std::find_if(models.begin(), models.end(), [inUse](const auto& m) { return m && m->Type == inUse; });
    selector->Init(models, current != models.end() ? *current : nullptr);
}

void LocalicedPopupController::OnLanguageChanged(const std::shared_ptr<Services::LocalisedModel>& model) {
    if (!model) return;
    // This changes the shared data only in memory; Save() follows in OnLanguageConfirm().
    LocalisationController::Instance()->GetLocalisationData().LanguageType = model->Type;
    auto* command = Quarnix::Core::MonoCommand::Execute<Services::LoadLanguageCommand>({model->Type});
    // The command outlives the pop-up when it is confirmed first; the title is written only while
    // the pop-up is there.
    Engine::Ref<LocalicedPopupController> self(this);
    auto written = [self](Quarnix::Core::StateCommand*) {
        if (auto* popUp = self.Get()) popUp->WriteTitle();
    };
    // The same function serves as both of the responder's callbacks, so the title is written
    // whichever of them is called.
    command->AsyncToken.AddResponder(Quarnix::Core::Responder<Quarnix::Core::StateCommand>(written, written));
}

void LocalicedPopupController::OnLanguageConfirm(const std::shared_ptr<Services::LocalisedModel>& model) {
    // The listener goes first, so that a further confirmation does not save and close again. The
    // zeroed id tells OnReleaseResources() that it is already removed.
    if (auto* selector = _localicedComponent.Get()) selector->OnLanguageConfirm.Remove(_confirmHandler);
    _confirmHandler = 0;
    auto& data = LocalisationController::Instance()->GetLocalisationData();
    // A null model still saves and closes, with the language that was last set.
    if (model) data.LanguageType = model->Type;
    data.Save();
    Close();
}

void LocalicedPopupController::OnReleaseResources() {
    if (auto* selector = _localicedComponent.Get()) {
        selector->OnLanguageChanged.Remove(_changedHandler);
        if (_confirmHandler) selector->OnLanguageConfirm.Remove(_confirmHandler);
    }
    _changedHandler = _confirmHandler = 0;
    UIPopUpController::OnReleaseResources();
}

void LocalicedPopupController::WriteTitle() {
    if (_languageText) _languageText->SetText(AppConfig::Texts()->LanguagePopup.ChooseLanguage);
}

} // namespace Zolt::UI::PopUps
