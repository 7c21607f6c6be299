/*
 * Turns resource paths or the bytes of a sound file into SDL_mixer handles, each owned by a shared
 * AudioClip that frees it. Loading needs the open device of the current AudioSystem; without one
 * the result is nullptr. Load first asks that system for a clip already decoded from the same
 * path, and both Load and Decode end in Wrap, which measures the chunk. Stream skips that table
 * and opens a new music handle per call.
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

bool ReadsSoundFiles() {
    return AudioSystem::Current() && AudioSystem::Current()->ReadsSoundFiles();
}

/// Seconds of sound in a chunk decoded to the device's format.
float ChunkLength(const Mix_Chunk& chunk) {
    // The low byte of the format is the bits per sample. At 44100 Hz, stereo, 16 bits, a second
    // takes 44100 * 2 * 2 = 176400 bytes, so a chunk of 88200 bytes lasts 0.5 seconds. If the
    // query fails the zeros remain, and the check below avoids a division by zero.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    int bytesPerSample = (format & 0xFF) / 8;
    if (frequency <= 0 || channels <= 0 || bytesPerSample <= 0) return 0;
    return static_cast<float>(chunk.alen) / static_cast<float>(frequency * channels * bytesPerSample);
}

/// The sound file for a resource path (its own name, or with one of the known extensions).
std::filesystem::path FindSoundFile(const std::string& resourcePath) {
    namespace fs = std::filesystem;
    fs::path base = Application::AssetsPath() / resourcePath;
    std::error_code ec;
    // The bare path comes first, so a path that already has its extension works. The extension is
    // appended to the whole name, so "a.b" becomes "a.b.ogg".
    for (const char* ext : {"", ".ogg", ".wav", ".mp3"}) {
        fs::path file = base;
        file += ext;
        if (fs::is_regular_file(file, ec)) return file;
    }
    return {};
}

std::string NameOf(const std::string& resourcePath) {
    return std::filesystem::path(resourcePath).filename().string();
}

} // namespace

// AudioSystem::Close drops its shared clips before it closes the device, so they still get past
// this check and are freed.
AudioClip::~AudioClip() {
    if (!DeviceOpen()) return;
    if (_chunk) Mix_FreeChunk(_chunk);
    if (_music) {
        // Freeing a stream that is fading out would wait for the fade: it is stopped first.
        if (AudioSystem::Current()->StreamedClip() == this) {
            Mix_HaltMusic();
            AudioSystem::Current()->SetStreamedClip(nullptr);
        }
        Mix_FreeMusic(_music);
    }
}

std::shared_ptr<AudioClip> AudioClip::Wrap(std::string name, Mix_Chunk* chunk) {
    // A failed decode arrives here as null, so Load and Decode can pass the mixer's result
    // straight in.
    if (!chunk) return nullptr;
    float length = ChunkLength(*chunk);
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), chunk, nullptr, length));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourcePath) {
    if (!DeviceOpen()) return nullptr;
    AudioSystem& audio = *AudioSystem::Current();
    // The key is the path as given: "Goal1" and "Goal1.ogg" are decoded separately even when they
    // find the same file.
    if (auto shared = audio.SharedClip(resourcePath)) return shared;
    const std::filesystem::path file = FindSoundFile(resourcePath);
    if (file.empty()) return nullptr;
    // Checked after the search, so a missing file gives nullptr in a silent run too.
    if (!audio.ReadsSoundFiles())
        return std::shared_ptr<AudioClip>(new AudioClip(NameOf(resourcePath), nullptr, nullptr, 0));
    auto clip = Wrap(NameOf(resourcePath), Mix_LoadWAV(file.c_str()));
    if (clip) audio.ShareClip(resourcePath, clip);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Stream(const std::string& resourcePath) {
    if (!DeviceOpen()) return nullptr;
    const std::filesystem::path file = FindSoundFile(resourcePath);
    if (file.empty()) return nullptr;
    if (!ReadsSoundFiles())
        return std::shared_ptr<AudioClip>(new AudioClip(NameOf(resourcePath), nullptr, nullptr, 0));
    Mix_Music* music = Mix_LoadMUS(file.c_str());
    if (!music) return nullptr;
    // The mixer reports an unknown duration as a negative number, which is stored as 0.
    const double length = Mix_MusicDuration(music);
    return std::shared_ptr<AudioClip>(
        new AudioClip(NameOf(resourcePath), nullptr, music, length > 0 ? static_cast<float>(length) : 0));
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& name,
                                             const std::vector<std::uint8_t>& bytes) {
    if (!DeviceOpen() || bytes.empty()) return nullptr;
    // The stream reads the vector's memory without copying it, which holds because decoding ends
    // before this call returns. The 1 below makes the mixer close the stream, also on failure.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) return nullptr;
    return Wrap(name, Mix_LoadWAV_RW(stream, 1));
}

} // namespace Engine
