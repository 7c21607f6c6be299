/*
 * Turns sound files or in-memory bytes into chunks decoded by SDL_mixer, each owned by a shared
 * AudioClip. Loading and decoding both need an open device, because the mixer converts samples to
 * the device's format, and both end in Wrap, which measures the length and takes ownership.
 */
#include "engine/audio/AudioClip.h"

#include "engine/Application.h"
#include "engine/audio/AudioSystem.h"

#include <SDL2/SDL_mixer.h>

#include <filesystem>

namespace Engine {

namespace {

bool DeviceOpen() {
    return AudioSystem::Current() && AudioSystem::Current()->IsOpen();
}

/// Seconds of sound in a chunk decoded to the device's format.
float ChunkLength(const Mix_Chunk& chunk) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // The low byte of an SDL format is the sample size in bits: 16-bit stereo at 44100 Hz gives 2
    // bytes per sample, so 176400 bytes last one second.
    int bytesPerSample = (format & 0xFF) / 8;
    if (frequency <= 0 || channels <= 0 || bytesPerSample <= 0) return 0;
    return static_cast<float>(chunk.alen) / static_cast<float>(frequency * channels * bytesPerSample);
}

} // namespace

AudioClip::~AudioClip() {
    // A clip can outlive the device; its chunk is freed only while the mixer is open.
    if (_chunk && DeviceOpen()) Mix_FreeChunk(_chunk);
}

std::shared_ptr<AudioClip> AudioClip::Wrap(std::string name, Mix_Chunk* chunk) {
    if (!chunk) return nullptr;
    float length = ChunkLength(*chunk);
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), chunk, length));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourcePath) {
    if (!DeviceOpen()) return nullptr;
    namespace fs = std::filesystem;
    fs::path base = Application::AssetsPath() / resourcePath;
    std::error_code ec;
    // The path as given is tried first. A file that fails to decode makes Wrap return null, and
    // the next extension gets its turn.
    for (const char* ext : {"", ".ogg", ".wav", ".mp3"}) {
        fs::path file = base;
        file += ext;
        if (!fs::is_regular_file(file, ec)) continue;
        if (auto clip = Wrap(fs::path(resourcePath).filename().string(), Mix_LoadWAV(file.string().c_str())))
            return clip;
    }
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& name,
                                             const std::vector<std::uint8_t>& bytes) {
    if (!DeviceOpen() || bytes.empty()) return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) return nullptr;
    return Wrap(name, Mix_LoadWAV_RW(stream, 1));
}

} // namespace Engine
