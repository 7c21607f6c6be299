#pragma once

#include "app/SoundManager.h"
#include "app/UserFiles.h"
#include "data/Config.h"
#include "data/JSonSerializationPolicy.h"
#include "data/Reflection.h"

namespace Zolt::Domain {

/// The music and sound-effect switches and the user's other choices (GameSettings.json in the user's
/// folder).
class GameSettings
    : public Quarnix::Data::Config<GameSettings, Quarnix::Data::Serialization::JSonSerializationPolicy> {
public:
    static constexpr const char* FILE_NAME = "GameSettings";

    GameSettings() : Config(FILE_NAME) {}

    bool MusicEnabled = true;
    bool SoundEffectsEnabled = true;
    /// The computer opponent's level: 0 NORMAL, 1 EASY, 2 HARD.
    int ComputerLevel = 0;
    /// The first match's hints on how to aim and flick were shown (they show once).
    bool FirstMatchHintsShown = false;

    /// Sets the switch and the sound service's; does not save.
    void SetMusicActive(bool isActive) {
        MusicEnabled = isActive;
        Services::SoundManager::Instance()->IsBackgroundMusicEnabled(isActive);
    }
    void SetEffectsActive(bool isActive) {
        SoundEffectsEnabled = isActive;
        Services::SoundManager::Instance()->IsSoundEffectEnabled(isActive);
    }
    /// A data folder that refuses the save keeps the switches in memory (`UserFiles`).
    void Save() {
        UserFiles::Save([this] { Config::Save(Quarnix::Data::StorageType::Documents); });
    }

    QX_FIELDS(GameSettings, MusicEnabled, SoundEffectsEnabled, ComputerLevel, FirstMatchHintsShown)
};

} // namespace Zolt::Domain
