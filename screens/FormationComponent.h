#pragma once

#include "app/CircleComponentWithModel.h"
#include "app/FormationModel.h"

#include "engine/Ref.h"
#include "engine/render/Text.h"

#include <memory>

namespace Zolt::UI::Configuration::Components {

/// Cycles through the formations and shows the current one's name.
class FormationComponent : public Zolt::UI::Components::CircleComponentWithModel<Models::FormationModel> {
public:
    Engine::Ref<Engine::Text> _description;
    /// The current formation.
    std::shared_ptr<Models::FormationModel> FormationModel;

protected:
    void OnModelChanged(std::shared_ptr<Models::FormationModel> model) override {
        FormationModel = model;
        if (model && _description) _description->SetText(model->Name);
    }
};

} // namespace Zolt::UI::Configuration::Components
