#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace Engine {

/// A sound, loaded by resource path without extension ("Sounds/Effects/Goal1" finds
/// assets/Sounds/Effects/Goal1.ogg, .wav or .mp3). Two kinds:
/// - decoded (`Load`, `Decode`): the whole sound in memory, for short effects; a path is decoded
///   once and the clip shared while anyone holds it;
/// - streamed (`Stream`): the file is decoded as it plays, for music; one streamed clip plays at a
///   time (a new one replaces the one before).
/// When the audio system reads no sound files (a run nobody hears), both give a clip with a name
/// and no sound, and no file is opened.
class AudioClip {
public:
    /// The decoded clip at that resource path, or nullptr when there is none (or no audio device).
    static std::shared_ptr<AudioClip> Load(const std::string& resourcePath);
    /// A clip decoded from the bytes of a sound file read elsewhere (Ogg Vorbis, WAV, MP3), or
    /// nullptr when they are no sound (or there is no audio device).
    static std::shared_ptr<AudioClip> Decode(const std::string& name, const std::vector<std::uint8_t>& bytes);
    /// The streamed clip at that resource path, or nullptr when there is none (or no audio device).
    static std::shared_ptr<AudioClip> Stream(const std::string& resourcePath);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    /// Length in seconds (0 for a clip without sound).
    float Length() const { return _length; }
    Mix_Chunk* Chunk() const { return _chunk; }
    Mix_Music* Music() const { return _music; }
    bool Streamed() const { return _music != nullptr; }
    /// A clip that stands for a sound that was not read: it plays nothing.
    bool Silent() const { return !_chunk && !_music; }

private:
    static std::shared_ptr<AudioClip> Wrap(std::string name, Mix_Chunk* chunk);
    AudioClip(std::string name, Mix_Chunk* chunk, Mix_Music* music, float length)
        : _name(std::move(name)), _chunk(chunk), _music(music), _length(length) {}
    std::string _name;
    Mix_Chunk* _chunk;
    Mix_Music* _music;
    float _length;
};

} // namespace Engine
