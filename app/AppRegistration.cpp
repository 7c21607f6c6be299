#include "app/AppRegistration.h"

#include "app/AppModel.h"
#include "app/UILicenseKey.h"
#include "data/DeploymentSettings.h"
#include "ui/TemplateFactory.h"
#include "ui/UIProjectController.h"

#include "engine/Templates.h"

namespace Zolt {

void RegisterApplication() {
    using Quarnix::Core::TypeKey;
    Engine::Templates::Register(
        Quarnix::UI::TemplateFactory::PathByType(TypeKey::Of<Quarnix::UI::UILicenseKey>()),
        [](Engine::GameObject& root) {
            root.AddComponent<Quarnix::UI::UILicenseKey>()->Key =
                Quarnix::Data::DeploymentSettings::GetString("EncryptionPassPhrase");
        });
    UI::UIProjectController::InitializeHook = [](UI::UIProjectController&) {
        // The first use of the user model creates the application at launch. No controller of
        // this game declares a default strategy, so there is nothing more to apply.
        (void)AppModel::Instance();
    };
}

} // namespace Zolt
