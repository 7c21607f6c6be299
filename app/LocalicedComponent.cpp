/*
 * Turns the selected language model into a flag and a name and passes the user's choices on as
 * events. Stepping comes from the base class; a model change is shown and announced in
 * OnModelChanged, while the confirm button raises OnLanguageConfirm with the current model.
 */
#include "app/LocalicedComponent.h"

#include "app/AppStyleController.h"

namespace Zolt::UI::Components {

void LocalicedComponent::OnStart() {
    if (_confirm) _confirmHandler = _confirm->PointerClick.AddListener([this] { OnConfirm(); });
    CircleComponentWithModel::OnStart();
}

void LocalicedComponent::OnReleaseResources() {
    if (_confirm) _confirm->PointerClick.RemoveListener(_confirmHandler);
    _confirmHandler = 0;
    CircleComponentWithModel::OnReleaseResources();
}

void LocalicedComponent::OnModelChanged(std::shared_ptr<Services::LocalisedModel> model) {
    if (!model) return;
    std::string name = Quarnix::Core::EnumName(model->Type);
    if (_flag) {
        std::string flag = AppStyleController::Instance()->GetLanguageFlag(name);
        _flag->SetTexture(flag);
        // An empty flag name hides the image and its frame, so no blank picture is left; the
        // language name still shows.
        _flag->GetGameObject().SetActive(!flag.empty());
        if (_flagFrame) _flagFrame->SetActive(!flag.empty());
    }
    if (_name) _name->SetText(name);
    if (!OnLanguageChanged.Empty()) OnLanguageChanged.Invoke(model);
}

void LocalicedComponent::OnConfirm() {
    if (!OnLanguageConfirm.Empty()) OnLanguageConfirm.Invoke(this->Model());
}

} // namespace Zolt::UI::Components
