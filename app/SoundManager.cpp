#include "app/SoundManager.h"

#include <random>

namespace Zolt::Services {

std::shared_ptr<SFXToken> SoundManager::Play(SoundChannel channel, SoundEffect effect, bool loop,
                                             float volume) {
    return Play(channel, "Sounds/Effects/" + Quarnix::Core::EnumName(effect), loop, volume);
}

std::shared_ptr<SFXToken> SoundManager::Play(SoundChannel, const std::string&, bool, float) {
    if (!_soundEffectEnabled) return nullptr;
    return std::make_shared<SFXToken>();
}

void SoundManager::PlayRandomEffect(SoundChannel channel, SoundEffect effect) {
    Play(channel, effect);
}

void SoundManager::PlayMusic(MusicTheme musicType, float volume) {
    _currentMusic = "Sounds/Music/" + Quarnix::Core::EnumName(musicType);
    _musicVolume = volume;
}

void SoundManager::PlayRandomMusic(MusicTheme musicType) {
    if (musicType != MusicTheme::Menu) return;
    static thread_local std::mt19937 rng{std::random_device{}()};
    bool second = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
    _currentMusic = second ? "Sounds/Music/Menu2" : "Sounds/Music/Menu";
    _musicVolume = second ? 0.6f : 0.5f;
}

void SoundManager::PlayGameMusic(Enums::PhysicsType physicsType) {
    _currentMusic = "Sounds/Music/" + Quarnix::Core::EnumName(physicsType);
    _musicVolume = 0.48f;
}

} // namespace Zolt::Services
