#pragma once

#include "core/Enum.h"
#include "core/MonoSingleton.h"

#include "app/PhysicsType.h"

#include <memory>
#include <string>

namespace Zolt::Services {

QX_ENUM(SoundChannel, "Zolt.Services.SoundChannel", int, UI = 0, Background = 1, Game = 2, UIPrimary = 3)
QX_ENUM(SoundEffect, "Zolt.Services.SoundEffect", int, ClickAnywhere = 0, BallHitPost = 1, UnitsBallHit = 2,
        StartWistle = 3, Goal = 4, FinishWistle = 5, StartSearch = 6, EndSearch = 7, Search = 8,
        GamePreparation = 9, ChangeTurn = 10)
QX_ENUM(MusicTheme, "Zolt.Services.MusicTheme", int, Menu = 0, Game = 1, Tournament = 2)

/// Controls one running effect.
class SFXToken {
public:
    void Hold() {}
    void Release() {}
    void Pause(bool) {}
};

/// Music and sound effects of the whole game (namespace Zolt::Services). This is the stand-in the
/// game runs on until the audio sources are wired: it keeps the switches and answers every call
/// without sound.
class SoundManager : public Quarnix::Core::MonoSingleton<SoundManager> {
public:
    std::shared_ptr<SFXToken> Play(SoundChannel channel, SoundEffect effect, bool loop = false,
                                   float volume = 1);
    std::shared_ptr<SFXToken> Play(SoundChannel channel, const std::string& path, bool loop = false,
                                   float volume = 1);
    void PlayRandomEffect(SoundChannel channel, SoundEffect effect);
    void PlayMusic(MusicTheme musicType, float volume);
    void PlayRandomMusic(MusicTheme musicType);
    void PlayGameMusic(Enums::PhysicsType physicsType);
    void ChangeMusicVolume(float volume) { _musicVolume = volume; }

    /// Read and write, as one name: IsBackgroundMusicEnabled() reads, IsBackgroundMusicEnabled(v) writes.
    bool IsBackgroundMusicEnabled() const { return _backgroundMusicEnabled; }
    void IsBackgroundMusicEnabled(bool enabled) { _backgroundMusicEnabled = enabled; }
    bool IsSoundEffectEnabled() const { return _soundEffectEnabled; }
    void IsSoundEffectEnabled(bool enabled) { _soundEffectEnabled = enabled; }

    /// The music asked for last ("Sounds/Music/..."), for inspection.
    const std::string& CurrentMusic() const { return _currentMusic; }

private:
    bool _backgroundMusicEnabled = true;
    bool _soundEffectEnabled = true;
    float _musicVolume = 1;
    std::string _currentMusic;
};

} // namespace Zolt::Services
