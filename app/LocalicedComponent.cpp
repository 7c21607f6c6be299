/*
 * Puts the selected language on screen and passes two events on to listeners. A model change sets
 * the flag, then raises OnLanguageChanged, then writes the name, so listeners act between the two
 * visual steps. A click on the confirm button raises OnLanguageConfirm with the model current at
 * that moment. The click listener lives from OnStart to OnReleaseResources.
 */
#include "app/LocalicedComponent.h"

#include "app/AppStyleController.h"

namespace Zolt::UI::Components {

namespace {
/// Each language by its own name, as language pickers show them.
std::string NativeName(Quarnix::Localisation::LocalisationLanguageType type) {
    using Quarnix::Localisation::LocalisationLanguageType;
    switch (type) {
    case LocalisationLanguageType::English:
        return "English";
    case LocalisationLanguageType::Hebrew:
        return "\u05E2\u05D1\u05E8\u05D9\u05EA"; // Ivrit
    case LocalisationLanguageType::Spanish:
        return "Espa\u00F1ol";
    case LocalisationLanguageType::German:
        return "Deutsch";
    case LocalisationLanguageType::French:
        return "Fran\u00E7ais";
    }
    // Reached only by a value with no case above, which then shows its enum name.
    return Quarnix::Core::EnumName(type);
}
} // namespace

void LocalicedComponent::OnStart() {
    if (_confirm) _confirmHandler = _confirm->PointerClick.AddListener([this] { OnConfirm(); });
    CircleComponentWithModel::OnStart();
}

void LocalicedComponent::OnReleaseResources() {
    // The listener captures this, so it must not outlive the component's resources.
    if (_confirm) _confirm->PointerClick.RemoveListener(_confirmHandler);
    _confirmHandler = 0;
    CircleComponentWithModel::OnReleaseResources();
}

void LocalicedComponent::OnModelChanged(std::shared_ptr<Services::LocalisedModel> model) {
    if (!model) return;
    std::string name = Quarnix::Core::EnumName(model->Type);
    if (_flag) {
        // The flag is looked up by enum member name, not by the native name shown to the player.
        // An empty result hides both image and frame.
        std::string flag = AppStyleController::Instance()->GetLanguageFlag(name);
        _flag->SetTexture(flag);
        _flag->GetGameObject().SetActive(!flag.empty());
        if (_flagFrame) _flagFrame->SetActive(!flag.empty());
    }
    if (!OnLanguageChanged.Empty()) OnLanguageChanged.Invoke(model);
    // After the listeners have made it the language shown, so that a right-to-left name is shaped.
    if (_name) _name->SetText(NativeName(model->Type));
}

void LocalicedComponent::OnConfirm() {
    if (!OnLanguageConfirm.Empty()) OnLanguageConfirm.Invoke(this->Model());
}

} // namespace Zolt::UI::Components
