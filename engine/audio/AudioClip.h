#pragma once

#include <memory>
#include <string>

struct Mix_Chunk;

namespace Engine {

/// A decoded sound, loaded by resource path without extension ("Sounds/Effects/Goal1" finds
/// assets/Sounds/Effects/Goal1.ogg, .wav or .mp3).
class AudioClip {
public:
    /// The clip at that resource path, or nullptr when there is none (or no audio device).
    static std::shared_ptr<AudioClip> Load(const std::string& resourcePath);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    /// Length in seconds.
    float Length() const { return _length; }
    Mix_Chunk* Chunk() const { return _chunk; }

private:
    AudioClip(std::string name, Mix_Chunk* chunk, float length)
        : _name(std::move(name)), _chunk(chunk), _length(length) {}
    std::string _name;
    Mix_Chunk* _chunk;
    float _length;
};

} // namespace Engine
