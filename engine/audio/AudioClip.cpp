#include "engine/audio/AudioClip.h"

#include "engine/Application.h"
#include "engine/audio/AudioSystem.h"

#include <SDL2/SDL_mixer.h>

#include <filesystem>

namespace Engine {

AudioClip::~AudioClip() {
    if (_chunk && AudioSystem::Current() && AudioSystem::Current()->IsOpen()) Mix_FreeChunk(_chunk);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& resourcePath) {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio || !audio->IsOpen()) return nullptr;
    namespace fs = std::filesystem;
    fs::path base = Application::AssetsPath() / resourcePath;
    std::error_code ec;
    for (const char* ext : {"", ".ogg", ".wav", ".mp3"}) {
        fs::path file = base;
        file += ext;
        if (!fs::is_regular_file(file, ec)) continue;
        Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
        if (!chunk) continue;
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        int bytesPerSample = (format & 0xFF) / 8;
        float length =
            frequency > 0 && channels > 0 && bytesPerSample > 0
                ? static_cast<float>(chunk->alen) / static_cast<float>(frequency * channels * bytesPerSample)
                : 0;
        return std::shared_ptr<AudioClip>(
            new AudioClip(fs::path(resourcePath).filename().string(), chunk, length));
    }
    return nullptr;
}

} // namespace Engine
