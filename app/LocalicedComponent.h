#pragma once

#include "app/CircleComponentWithModel.h"
#include "app/LocalisedModel.h"
#include "core/Event.h"
#include "ui/ExtendedButton.h"

#include "engine/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"

#include <memory>

namespace Zolt::UI::Components {

/// The language selector: steps through the languages with its arrows, shows the flag of the
/// current one and tells when the current language changes and when it is confirmed.
class LocalicedComponent : public CircleComponentWithModel<Services::LocalisedModel> {
public:
    Engine::Ref<Engine::Image> _flag;
    /// What frames the flag (optional); shown only with a flag.
    Engine::Ref<Engine::GameObject> _flagFrame;
    /// The language's name beside its flag (optional).
    Engine::Ref<Engine::Text> _name;
    Engine::Ref<Quarnix::UI::ExtendedButton> _confirm;

    Quarnix::Core::Event<std::shared_ptr<Services::LocalisedModel>> OnLanguageChanged;
    Quarnix::Core::Event<std::shared_ptr<Services::LocalisedModel>> OnLanguageConfirm;

protected:
    void OnStart() override;
    void OnReleaseResources() override;
    void OnModelChanged(std::shared_ptr<Services::LocalisedModel> model) override;

private:
    void OnConfirm();
    int _confirmHandler = 0;
};

} // namespace Zolt::UI::Components
