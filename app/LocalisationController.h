#pragma once

#include "app/LocalisationData.h"
#include "core/MonoSingleton.h"

#include <memory>

namespace Quarnix::Localisation {

/// Holds the language choice and its file.
class LocalisationController : public Core::MonoSingleton<LocalisationController> {
public:
    /// The stored choice; the first read creates and saves the default (English, first show)
    /// when there is none or when the stored file cannot be read.
    LocalisationData& GetLocalisationData();

private:
    std::shared_ptr<LocalisationData> _localisationData;
};

} // namespace Quarnix::Localisation
