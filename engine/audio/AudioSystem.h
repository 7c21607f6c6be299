#pragma once

#include "engine/EngineSystem.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Engine {

class World;
class AudioClip;

/// The sound device. In a window it opens the platform's audio device; headless (or when no
/// device can be opened) it opens SDL's silent "dummy" device, so every source behaves the same
/// and nothing is heard.
class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Adds the audio system to the world (once).
    static AudioSystem& Install(World& world);
    static AudioSystem* Current();

    bool IsOpen() const { return _open; }
    bool IsSilent() const { return _silent; }
    /// Why the device could not be opened, when it could not.
    const std::string& Error() const { return _error; }

    void OnShutdown() override;

    /// Whether clips read their sound files. A run that nobody can hear (headless) switches this
    /// off: clips are then names without sound and no sound file is opened.
    bool ReadsSoundFiles() const { return _readsSoundFiles; }
    void SetReadsSoundFiles(bool reads) { _readsSoundFiles = reads; }

    /// Decoded clips by resource path, decoded once and shared for as long as the device is open.
    std::shared_ptr<AudioClip> SharedClip(const std::string& resourcePath) const;
    void ShareClip(const std::string& resourcePath, std::shared_ptr<AudioClip> clip);

    /// Which source a mixer channel plays for: the channel is the last claimer's (a shared clip
    /// can play on a channel that another source used before).
    void ClaimChannel(int channel, const void* source);
    bool OwnsChannel(int channel, const void* source) const;

    /// The streamed clip that the mixer's one music stream plays (or last played), if any.
    const AudioClip* StreamedClip() const { return _streamed; }
    void SetStreamedClip(const AudioClip* clip) { _streamed = clip; }

private:
    void Close();
    bool _readsSoundFiles = true;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> _shared;
    const AudioClip* _streamed = nullptr;
    std::unordered_map<int, const void*> _channelOwners;
    bool _open = false;
    bool _silent = false;
    bool _subsystem = false;
    std::string _error;
};

} // namespace Engine
