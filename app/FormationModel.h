#pragma once

#include "core/Observable.h"
#include "data/Reflection.h"

#include <string>

namespace Zolt::UI::Configuration::Models {

/// A formation by name: a key of `GameConfig::TeamFormations` ("1-2-2", ...).
class FormationModel : public Quarnix::Core::DomainObject {
public:
    FormationModel() = default;
    explicit FormationModel(std::string name) : Name(std::move(name)) {}

    std::string Name;

    QX_FIELDS(FormationModel, Name)
};

} // namespace Zolt::UI::Configuration::Models
