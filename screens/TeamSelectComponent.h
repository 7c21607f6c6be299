/*
 * Sets up one side of the match in a single call, passing the lists to its two pickers and the
 * name to its label. Whichever of the three is not set is skipped.
 */
#pragma once

#include "core/QxComponent.h"
#include "screens/FormationComponent.h"
#include "screens/TeamComponent.h"

#include "engine/Ref.h"
#include "engine/render/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace Zolt::UI::Configuration::Components {

/// One side of the match: its name, its team and its formation.
class TeamSelectComponent : public Quarnix::UI::QxComponent {
public:
    Engine::Ref<Engine::Text> _playerName;
    Engine::Ref<Components::TeamComponent> _teamComponent;
    Engine::Ref<Components::FormationComponent> _formationComponent;

    // Inside this class the plain name now means the accessor, so the type has to be written with
    // its `Components::` qualifier. The same holds for FormationComponent.
    Components::TeamComponent* TeamComponent() const { return _teamComponent.Get(); }
    Components::FormationComponent* FormationComponent() const { return _formationComponent.Get(); }

    void Init(const std::vector<std::shared_ptr<Domain::Team>>& teams,
              const std::vector<std::shared_ptr<Models::FormationModel>>& formations,
              const std::string& playerName) {
        if (auto* team = TeamComponent()) team->Init(teams);
        if (auto* formation = FormationComponent()) formation->Init(formations);
        if (_playerName) _playerName->SetText(playerName);
    }
};

} // namespace Zolt::UI::Configuration::Components
