/*
 * Plays music through one looping source and effects through fixed pools of sources, one pool per
 * channel. Init creates the sources; until it has run, effects find no pool and music has no
 * source to play on. An effect takes the first idle source of its channel and hands back a token
 * for it, or is dropped when none is idle. All music goes through PlayMusic(path), which either
 * streams a resource or starts a coroutine that reads a file, and both ways end in
 * SetBackgroundMusic. _streaming holds that coroutine's id, so that a newer choice can cancel it.
 */
#include "app/SoundManager.h"

#include "app/MonoLogChannel.h"
#include "core/MonoLog.h"

#include "engine/GameObject.h"
#include "engine/WebRequest.h"
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace Zolt::Services {

using Engine::AudioClip;
using Engine::AudioSource;
using Quarnix::Core::MonoLog;

namespace {
constexpr const char* EffectsFolder = "Sounds/Effects/";
constexpr const char* MusicFolder = "Sounds/Music/";
constexpr float MusicFadeSeconds = 0.15f;

void LogSound(const std::string& format, const std::string& value) {
    MonoLog::LogFormat(Zolt::MonoLogChannel::Sound, format, {value});
}
} // namespace

// --- SFXToken -------------------------------------------------------------------------------

void SFXToken::Hold() {
    if (AudioSource* source = _audioSource.Get()) source->SetLoop(true);
}

// Once the source no longer plays, Play can pick it again for another effect.
void SFXToken::Release() {
    if (AudioSource* source = _audioSource.Get()) {
        source->SetLoop(false);
        source->Stop();
    }
}

// Asking twice changes nothing: only a playing source is paused. Resuming picks UnPause for a
// paused source and Play for one that is stopped.
void SFXToken::Pause(bool pause) {
    AudioSource* source = _audioSource.Get();
    if (!source) return;
    if (pause && source->IsPlaying()) source->Pause();
    if (!pause && !source->IsPlaying()) {
        if (source->IsPaused())
            source->UnPause();
        else
            source->Play();
    }
}

// --- tables ---------------------------------------------------------------------------------

SoundManager::MusicVolume::MusicVolume(std::string name, float volume)
    : Name(std::move(name)), Volume(std::clamp(volume, 0.0f, 1.0f)) {}

// Only Goal has variants. PlayRandomEffect looks effects up with at(), which throws
// std::out_of_range for any other effect, so add an entry here before using one there.
const std::map<SoundEffect, std::vector<std::string>>& SoundManager::EffectRandomPool() {
    static const std::map<SoundEffect, std::vector<std::string>> pool{
        {SoundEffect::Goal, {"Goal1", "Goal2"}},
    };
    return pool;
}

// Only Menu is listed, so PlayRandomMusic throws std::out_of_range for Game and Tournament.
const std::map<MusicTheme, std::vector<SoundManager::MusicVolume>>& SoundManager::MusicRandomPool() {
    static const std::map<MusicTheme, std::vector<MusicVolume>> pool{
        {MusicTheme::Menu, {MusicVolume("Menu", 0.5f), MusicVolume("Menu2", 0.6f)}},
    };
    return pool;
}

const std::map<Enums::PhysicsType, SoundManager::MusicVolume>& SoundManager::MusicGamePool() {
    using Enums::PhysicsType;
    static const std::map<PhysicsType, MusicVolume> pool{
        {PhysicsType::Regular, MusicVolume("Regular", 0.48f)},
        {PhysicsType::Sand, MusicVolume("Sand", 0.48f)},
        {PhysicsType::Mud, MusicVolume("Mud", 0.48f)},
        {PhysicsType::Neon, MusicVolume("Neon", 0.48f)},
    };
    return pool;
}

// --- set-up ---------------------------------------------------------------------------------

AudioSource* SoundManager::AddSource(bool loop) {
    auto* source = GetGameObject().AddComponent<AudioSource>();
    source->PlayOnAwake = false;
    source->Loop = loop;
    return source;
}

void SoundManager::Init() {
    _musicAudioSource = AddSource(true);
    // The size is the number of effects a channel can play at once: a third overlapping effect on
    // UIPrimary is dropped.
    const std::pair<SoundChannel, int> pools[] = {{SoundChannel::UI, 6},
                                                  {SoundChannel::UIPrimary, 2},
                                                  {SoundChannel::Game, 12},
                                                  {SoundChannel::Background, 2}};
    for (auto [channel, size] : pools) {
        auto& pool = _effectSoundPool[channel];
        for (int i = 0; i < size; ++i)
            pool.emplace_back(AddSource(false));
    }
}

const std::vector<Engine::Ref<AudioSource>>& SoundManager::Pool(SoundChannel channel) const {
    // A channel without a pool gets this shared empty list, so a reference can be returned and
    // callers simply loop over nothing.
    static const std::vector<Engine::Ref<AudioSource>> none;
    auto found = _effectSoundPool.find(channel);
    return found == _effectSoundPool.end() ? none : found->second;
}

int SoundManager::RandomRange(int min, int max) {
    // The distribution includes both of its ends, hence max - 1: RandomRange(0, 2) gives 0 or 1.
    // max must be greater than min, so the lists drawn from must not be empty.
    return std::uniform_int_distribution<int>(min, max - 1)(_random);
}

// --- effects --------------------------------------------------------------------------------

std::shared_ptr<SFXToken> SoundManager::Play(SoundChannel channel, SoundEffect effect, bool loop,
                                             float volume) {
    // The enumerator's name becomes the last part of the path, so the two have to agree.
    return Play(channel, EffectsFolder + Quarnix::Core::EnumName(effect), loop, volume);
}

std::shared_ptr<SFXToken> SoundManager::Play(SoundChannel channel, const std::string& path, bool loop,
                                             float volume) {
    if (!_soundEffectEnabled) return nullptr;
    for (const auto& ref : Pool(channel)) {
        AudioSource* source = ref.Get();
        if (!source) continue;
        if (source->IsPlaying()) {
            LogSound("Effect {0} is played", source->Clip ? source->Clip->Name() : std::string());
            continue;
        }
        // A source that is not playing may still be paused, so it is stopped before its clip is
        // swapped.
        source->Stop();
        source->Clip = AudioClip::Load(path);
        // A missing sound is only logged: the steps below still run and a token is still returned.
        if (!source->Clip) MonoLog::LogWarning(Zolt::MonoLogChannel::Sound, "Not found sound " + path);
        // The mixer fixes a channel's looping when it starts, so the flag is set first.
        source->Loop = loop;
        source->Play();
        source->SetVolume(volume);
        LogSound("Effect {0} was played", path);
        return std::make_shared<SFXToken>(ref);
    }
    LogSound("Effect {0} was skipped because not free slots found", path);
    return nullptr;
}

void SoundManager::PlayRandomEffect(SoundChannel channel, SoundEffect effect) {
    const auto& names = EffectRandomPool().at(effect);
    // For Goal this draws index 0 or 1, giving "Sounds/Effects/Goal1" or "Sounds/Effects/Goal2".
    const std::string& name = names[static_cast<size_t>(RandomRange(0, static_cast<int>(names.size())))];
    Play(channel, EffectsFolder + name, false, 1);
}

// The flag makes Play refuse new effects, while muting silences those already running. They are
// not stopped, so they keep their sources busy and can be heard again if effects are switched back
// on in time.
void SoundManager::IsSoundEffectEnabled(bool enabled) {
    _soundEffectEnabled = enabled;
    try {
        for (auto& [channel, pool] : _effectSoundPool)
            for (auto& ref : pool)
                if (AudioSource* source = ref.Get()) source->SetMute(!enabled);
    } catch (const std::exception& e) {
        MonoLog::Log(Zolt::MonoLogChannel::Sound, "Exception during mute/unmute sounds", e);
    }
}

// --- music ----------------------------------------------------------------------------------

void SoundManager::PlayMusic(MusicTheme musicType, float volume) {
    PlayMusic(MusicFolder + Quarnix::Core::EnumName(musicType), volume);
}

void SoundManager::PlayRandomMusic(MusicTheme musicType) {
    const auto& entries = MusicRandomPool().at(musicType);
    const MusicVolume& entry = entries[static_cast<size_t>(RandomRange(0, static_cast<int>(entries.size())))];
    PlayMusic(MusicFolder + entry.Name, entry.Volume);
}

void SoundManager::PlayGameMusic(Enums::PhysicsType physicsType) {
    const MusicVolume& entry = MusicGamePool().at(physicsType);
    PlayMusic(MusicFolder + entry.Name, entry.Volume);
}

void SoundManager::ChangeMusicVolume(float volume) {
    if (AudioSource* music = _musicAudioSource.Get()) music->SetVolume(volume);
}

void SoundManager::PlayMusic(const std::string& path, float volume) {
    // The volume belongs to the source and changes at once, so while a file is still being read
    // the old piece already plays at the new volume.
    ChangeMusicVolume(volume);
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto* audio = Engine::AudioSystem::Current();
    const bool readsFiles = audio && audio->ReadsSoundFiles();
    // A file is read only if the audio system can do so, the path has an extension and the file
    // exists; "Sounds/Music/Menu" has no extension and is streamed as a resource. With ec, a
    // failed file check counts as false instead of throwing.
    if (readsFiles && fs::path(path).has_extension() && fs::is_regular_file(path, ec)) {
        if (_streaming) StopRoutine(std::exchange(_streaming, 0));
        _streaming = StartRoutine(StreamMusic(path));
        return;
    }
    // A file still being read would otherwise replace this newer choice when it arrives.
    if (_streaming) StopRoutine(std::exchange(_streaming, 0));
    // Music is streamed from its file as it plays, never decoded whole.
    SetBackgroundMusic(AudioClip::Stream(path));
}

void SoundManager::SetBackgroundMusic(std::shared_ptr<AudioClip> clip) {
    _backgroundMusic = std::move(clip);
    AudioSource* music = _musicAudioSource.Get();
    if (!music) return;
    // The piece that is replaced fades out quickly rather than stopping with a click.
    music->FadeOut(MusicFadeSeconds);
    music->Clip = _backgroundMusic;
    music->Loop = true;
    // With music off the clip is still put in place, so IsBackgroundMusicEnabled(true) can start
    // it later.
    if (_backgroundMusicEnabled) music->Play();
}

// The path is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first wait.
Engine::Routine SoundManager::StreamMusic(std::string path) {
    std::shared_ptr<Engine::WebRequest> request = Engine::WebRequest::Get("file://" + path);
    // The wait condition holds a plain pointer; request, kept in the coroutine's frame, owns the
    // object for as long as the wait lasts.
    Engine::WebRequest* pending = request.get();
    Engine::WaitUntil done{[pending] { return pending->IsDone(); }};
    co_await std::move(done);
    // The waiting is over and nothing below suspends, so the id is cleared and PlayMusic will not
    // try to stop a finished routine.
    _streaming = 0;
    std::string error = request->Error();
    std::shared_ptr<AudioClip> clip;
    if (error.empty()) {
        clip = AudioClip::Decode(std::filesystem::path(path).stem().string(), request->Bytes());
        if (!clip) error = "not a sound file";
    }
    // A failed read and undecodable bytes both end here, and the current music is left in place.
    if (!clip) {
        MonoLog::LogWarning(Zolt::MonoLogChannel::Sound,
                            "Problem with music " + request->Url() + " " + error);
        co_return;
    }
    SetBackgroundMusic(std::move(clip));
}

void SoundManager::IsBackgroundMusicEnabled(bool enabled) {
    // Set before the source is checked, so a choice made without a source still counts when
    // SetBackgroundMusic next runs.
    _backgroundMusicEnabled = enabled;
    AudioSource* music = _musicAudioSource.Get();
    if (!music) return;
    if (!enabled) {
        music->Pause();
    } else if (!music->IsPlaying()) {
        if (music->IsPaused())
            music->UnPause();
        else
            music->Play();
    }
}

} // namespace Zolt::Services
