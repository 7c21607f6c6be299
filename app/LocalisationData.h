#pragma once

#include "app/UserFiles.h"
#include "core/Enum.h"
#include "data/Config.h"
#include "data/JSonSerializationPolicy.h"
#include "data/Reflection.h"

namespace Quarnix::Localisation {

/// The member name is also the name of the language's texts file.
QX_ENUM(LocalisationLanguageType, "Quarnix.Localisation.LocalisationLanguageType", int, English = 0,
        Hebrew = 1, Spanish = 2, German = 3, French = 4)

/// The chosen language and whether the language pop-up still has to be shown at first start
/// (Localisation.json in the user's folder).
class LocalisationData : public Data::Config<LocalisationData, Data::Serialization::JSonSerializationPolicy> {
public:
    static constexpr const char* FILE_NAME = "Localisation";

    LocalisationData() : Config(FILE_NAME) {}

    LocalisationLanguageType LanguageType = LocalisationLanguageType::English;
    bool FirstShow = true;

    /// A data folder that refuses the save keeps the choice in memory (`Zolt::UserFiles`).
    void Save(Data::AtomicFile::Durability durability = Data::AtomicFile::Durability::Durable) {
        Zolt::UserFiles::Save([this, durability] { Config::Save(Data::StorageType::Documents, durability); });
    }

    QX_FIELDS(LocalisationData, LanguageType, FirstShow)
};

} // namespace Quarnix::Localisation
