#include "engine/audio/AudioSystem.h"

#include "engine/Application.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Engine {

namespace {
AudioSystem* s_current = nullptr;

/// The silent device's thread sleeps one buffer at a time, and closing the device waits for it:
/// a short buffer lets the game quit at once (the mixing of silence costs next to nothing).
bool OpenDevice(bool silent) {
    return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, silent ? 256 : 1024) == 0;
}

/// Whether this machine has anything that can play sound: a sound card or a sound server.
/// Without either, the silent device spares the user the audio library's complaints.
bool SoundHardwareLikely() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists("/dev/snd", ec)) return true;
    if (std::getenv("PULSE_SERVER")) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        fs::path dir(runtime);
        if (fs::exists(dir / "pulse" / "native", ec) || fs::exists(dir / "pipewire-0", ec)) return true;
    }
    return false;
}
} // namespace

AudioSystem::AudioSystem() {
    s_current = this;
    // Headless runs are always silent, whatever the environment asks for. A window run takes the
    // driver that SDL_AUDIODRIVER names (the "disk" driver records what the player would hear).
    if (Application::IsHeadless()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    bool headless = Application::IsHeadless() || !SoundHardwareLikely();
    if (headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        // No sound device at all: fall back to the silent one.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            _error = SDL_GetError();
            return;
        }
        headless = true;
    }
    _subsystem = true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    _open = OpenDevice(headless);
    if (!_open && !headless) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        headless = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        _open = headless && OpenDevice(true);
    }
    if (!_open) {
        _error = Mix_GetError();
        return;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    _silent = !driver || std::string(driver) == "dummy";
    Mix_AllocateChannels(64);
}

AudioSystem::~AudioSystem() {
    Close();
    if (s_current == this) s_current = nullptr;
}

AudioSystem& AudioSystem::Install(World& world) {
    if (auto* existing = world.GetSystem<AudioSystem>()) return *existing;
    return static_cast<AudioSystem&>(world.AddSystem(std::make_unique<AudioSystem>()));
}

AudioSystem* AudioSystem::Current() {
    return s_current;
}

void AudioSystem::OnShutdown() {
    // Sources stop with their objects; the device closes with the system.
}

std::shared_ptr<AudioClip> AudioSystem::SharedClip(const std::string& resourcePath) const {
    auto found = _shared.find(resourcePath);
    return found == _shared.end() ? nullptr : found->second;
}

void AudioSystem::ShareClip(const std::string& resourcePath, std::shared_ptr<AudioClip> clip) {
    if (_open && clip) _shared[resourcePath] = std::move(clip);
}

void AudioSystem::ClaimChannel(int channel, const void* source) {
    if (channel >= 0) _channelOwners[channel] = source;
}

bool AudioSystem::OwnsChannel(int channel, const void* source) const {
    auto found = _channelOwners.find(channel);
    return found != _channelOwners.end() && found->second == source;
}

void AudioSystem::Close() {
    // Shared clips free their sound while the device is still open.
    _shared.clear();
    if (_open) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        _open = false;
    }
    if (_subsystem) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystem = false;
    }
    if (Application::IsHeadless()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

} // namespace Engine
