#include "app/LocalisationController.h"

#include "core/MonoLog.h"
#include "core/MonoLogChannel.h"

namespace Quarnix::Localisation {

LocalisationData& LocalisationController::GetLocalisationData() {
    if (_localisationData) return *_localisationData;
    if (LocalisationData::IsExists(Data::StorageType::Documents, LocalisationData::FILE_NAME)) {
        try {
            _localisationData =
                LocalisationData::Load(Data::StorageType::Documents, LocalisationData::FILE_NAME);
        } catch (const std::exception& e) {
            // An unreadable choice is as good as none: start again from the default.
            Core::MonoLog::LogWarning(Core::MonoLogChannel::Configs,
                                      std::string("The language choice cannot be read: ") + e.what());
        }
    }
    if (!_localisationData) {
        // The default choice: a start without the file makes the same one again.
        _localisationData = std::make_shared<LocalisationData>();
        _localisationData->Save(Data::AtomicFile::Durability::Recreatable);
    }
    return *_localisationData;
}

const std::vector<std::shared_ptr<Zolt::Services::LocalisedModel>>&
LocalisationController::LocalicedModels() {
    if (_localicedModels.empty())
        for (const auto& [value, name] : Core::EnumTypeFor<LocalisationLanguageType>().Members)
            _localicedModels.push_back(std::make_shared<Zolt::Services::LocalisedModel>(
                static_cast<LocalisationLanguageType>(value)));
    return _localicedModels;
}

} // namespace Quarnix::Localisation
