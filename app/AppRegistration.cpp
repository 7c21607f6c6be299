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
    UI::UIProjectController::InitializeHook = [](UI::UIProjectController& controller) {
        // The first use of the user model creates the application at launch; once there is a
        // model, the controller's declared default strategy applies.
        if (AppModel::Instance()) controller.ApplyDefaultStrategy();
    };
}

} // namespace Zolt
