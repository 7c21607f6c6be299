/*
 * Shows the current match length as text, keeps it in Duration for readers, and can fix it to one
 * entry of the model list.
 */
#include "screens/DurationComponent.h"

#include "app/AppConfig.h"

#include <string>

namespace Zolt::UI::Configuration::Components {

void DurationComponent::OnStart() {
    if (_textDuration) _textDuration->SetText(AppConfig::Texts()->ConfigurationScene.Duration);
    CircleComponentWithModel::OnStart();
}

void DurationComponent::SetDurationByIndex(int index) {
    if (_left) _left->GetGameObject().SetActive(false);
    if (_right) _right->GetGameObject().SetActive(false);
    const auto& models = Models();
    if (models.empty()) return;
    bool inside = index >= 0 && static_cast<size_t>(index) < models.size();
    // With three models, index 2 picks the last, while 3 and -1 fall back to the first; the sign
    // is tested before the cast, which would turn -1 into a huge size_t.
    SetModel(models[inside ? static_cast<size_t>(index) : 0]);
}

void DurationComponent::OnModelChanged(std::shared_ptr<Domain::Duration> model) {
    if (!model) return;
    if (_textDescription)
        _textDescription->SetText(std::to_string(model->Minutes) + " " +
                                  AppConfig::Texts()->ConfigurationScene.Minutes);
    Duration = model;
}

} // namespace Zolt::UI::Configuration::Components
