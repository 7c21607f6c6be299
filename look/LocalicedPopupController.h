#pragma once

#include "app/LocalicedComponent.h"
#include "ui/UIPopUpController.h"

#include "engine/Ref.h"
#include "engine/render/Text.h"

#include <memory>

namespace Zolt::UI::PopUps {

/// The language pop-up. It opens on the language in use; every step of its selector loads that language at
/// once, and confirming stores the choice and closes the pop-up.
class LocalicedPopupController : public Quarnix::UI::UIPopUpController {
public:
    Engine::Ref<Engine::Text> _languageText;
    Engine::Ref<Components::LocalicedComponent> _localicedComponent;

protected:
    void OnStart(const Quarnix::Core::Args& args) override;
    void OnReleaseResources() override;

private:
    void OnLanguageChanged(const std::shared_ptr<Services::LocalisedModel>& model);
    void OnLanguageConfirm(const std::shared_ptr<Services::LocalisedModel>& model);
    void WriteTitle();

    int _changedHandler = 0;
    int _confirmHandler = 0;
};

} // namespace Zolt::UI::PopUps
