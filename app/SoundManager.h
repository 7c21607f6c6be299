#pragma once

#include "core/Enum.h"
#include "core/MonoSingleton.h"

#include "app/PhysicsType.h"

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace Zolt::Services {

QX_ENUM(SoundChannel, "Zolt.Services.SoundChannel", int, UI = 0, Background = 1, Game = 2, UIPrimary = 3)
QX_ENUM(SoundEffect, "Zolt.Services.SoundEffect", int, ClickAnywhere = 0, BallHitPost = 1, UnitsBallHit = 2,
        StartWistle = 3, Goal = 4, FinishWistle = 5, StartSearch = 6, EndSearch = 7, Search = 8,
        GamePreparation = 9, ChangeTurn = 10)
QX_ENUM(MusicTheme, "Zolt.Services.MusicTheme", int, Menu = 0, Game = 1, Tournament = 2)

/// Controls one running effect: the source it was played on.
class SFXToken {
public:
    explicit SFXToken(Engine::Ref<Engine::AudioSource> audioSource) : _audioSource(std::move(audioSource)) {}

    /// Makes it loop.
    void Hold();
    /// Stops looping and stops it.
    void Release();
    /// Pauses it while it plays (true), or plays it when it does not (false).
    void Pause(bool pause);

    Engine::AudioSource* Source() const { return _audioSource.Get(); }

private:
    Engine::Ref<Engine::AudioSource> _audioSource;
};

/// Music and sound effects of the whole game. Music runs on one looping source; effects run on a
/// small pool of sources per channel, so that several overlap and an effect is dropped when its
/// channel is busy. Effects are found under "Sounds/Effects/", music under "Sounds/Music/".
class SoundManager : public Quarnix::Core::MonoSingleton<SoundManager> {
public:
    /// One piece of music and the volume it plays at.
    struct MusicVolume {
        MusicVolume(std::string name, float volume);
        std::string Name;
        float Volume;
    };

    std::shared_ptr<SFXToken> Play(SoundChannel channel, SoundEffect effect, bool loop = false,
                                   float volume = 1);
    /// Plays the effect at a resource path on the first free source of the channel; nothing (and
    /// no token) when effects are off or every source of the channel is busy.
    std::shared_ptr<SFXToken> Play(SoundChannel channel, const std::string& path, bool loop = false,
                                   float volume = 1);
    void PlayRandomEffect(SoundChannel channel, SoundEffect effect);
    void PlayMusic(MusicTheme musicType, float volume);
    /// Music by resource path, or a sound file on disk (a path with an extension that exists),
    /// which is read in the background and played when it has arrived.
    void PlayMusic(const std::string& path, float volume);
    void PlayRandomMusic(MusicTheme musicType);
    void PlayGameMusic(Enums::PhysicsType physicsType);
    void ChangeMusicVolume(float volume);

    /// Read and write, as one name: IsBackgroundMusicEnabled() reads, IsBackgroundMusicEnabled(v) writes.
    bool IsBackgroundMusicEnabled() const { return _backgroundMusicEnabled; }
    void IsBackgroundMusicEnabled(bool enabled);
    bool IsSoundEffectEnabled() const { return _soundEffectEnabled; }
    void IsSoundEffectEnabled(bool enabled);

    Engine::AudioSource* MusicSource() const { return _musicAudioSource.Get(); }
    /// The music on the music source, or none.
    const std::shared_ptr<Engine::AudioClip>& BackgroundMusic() const { return _backgroundMusic; }
    /// The sources of one channel, in pool order.
    const std::vector<Engine::Ref<Engine::AudioSource>>& Pool(SoundChannel channel) const;

protected:
    void Init() override;

private:
    static const std::map<SoundEffect, std::vector<std::string>>& EffectRandomPool();
    static const std::map<MusicTheme, std::vector<MusicVolume>>& MusicRandomPool();
    static const std::map<Enums::PhysicsType, MusicVolume>& MusicGamePool();

    Engine::AudioSource* AddSource(bool loop);
    void SetBackgroundMusic(std::shared_ptr<Engine::AudioClip> clip);
    Engine::Routine StreamMusic(std::string path);
    /// Uniform in [min, max).
    int RandomRange(int min, int max);

    Engine::Ref<Engine::AudioSource> _musicAudioSource;
    std::shared_ptr<Engine::AudioClip> _backgroundMusic;
    std::map<SoundChannel, std::vector<Engine::Ref<Engine::AudioSource>>> _effectSoundPool;
    bool _backgroundMusicEnabled = true;
    bool _soundEffectEnabled = true;
    Engine::RoutineId _streaming = 0;
    std::mt19937 _random{std::random_device{}()};
};

} // namespace Zolt::Services
