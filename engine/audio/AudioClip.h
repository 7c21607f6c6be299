#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace Engine {

/// A decoded sound, loaded by resource path without extension ("Sounds/Effects/Goal1" finds
/// assets/Sounds/Effects/Goal1.ogg, .wav or .mp3).
class AudioClip {
public:
    /// The clip at that resource path, or nullptr when there is none (or no audio device).
    static std::shared_ptr<AudioClip> Load(const std::string& resourcePath);
    /// A clip decoded from the bytes of a sound file read elsewhere (Ogg Vorbis, WAV, MP3), or
    /// nullptr when they are no sound (or there is no audio device).
    static std::shared_ptr<AudioClip> Decode(const std::string& name, const std::vector<std::uint8_t>& bytes);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    /// Length in seconds.
    float Length() const { return _length; }
    Mix_Chunk* Chunk() const { return _chunk; }

private:
    static std::shared_ptr<AudioClip> Wrap(std::string name, Mix_Chunk* chunk);
    AudioClip(std::string name, Mix_Chunk* chunk, float length)
        : _name(std::move(name)), _chunk(chunk), _length(length) {}
    std::string _name;
    Mix_Chunk* _chunk;
    float _length;
};

} // namespace Engine
