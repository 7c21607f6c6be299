#pragma once

#include "app/LocalisationData.h"
#include "app/LocalisedModel.h"
#include "core/MonoSingleton.h"

#include <memory>
#include <vector>

namespace Quarnix::Localisation {

/// Holds the language choice and its file.
class LocalisationController : public Core::MonoSingleton<LocalisationController> {
public:
    /// The stored choice; the first read creates and saves the default (English, first show)
    /// when there is none or when the stored file cannot be read.
    LocalisationData& GetLocalisationData();
    /// One model per language, in the order of LocalisationLanguageType; made once.
    const std::vector<std::shared_ptr<Zolt::Services::LocalisedModel>>& LocalicedModels();

private:
    std::shared_ptr<LocalisationData> _localisationData;
    std::vector<std::shared_ptr<Zolt::Services::LocalisedModel>> _localicedModels;
};

} // namespace Quarnix::Localisation
