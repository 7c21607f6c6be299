#pragma once

#include "app/LocalisationData.h"
#include "core/Observable.h"

namespace Zolt::Services {

/// One language offered by the language selector.
class LocalisedModel : public Quarnix::Core::DomainObject {
public:
    explicit LocalisedModel(Quarnix::Localisation::LocalisationLanguageType type) : Type(type) {}

    Quarnix::Localisation::LocalisationLanguageType Type;
};

} // namespace Zolt::Services
