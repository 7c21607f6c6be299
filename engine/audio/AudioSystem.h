#pragma once

#include "engine/EngineSystem.h"

#include <string>

namespace Engine {

class World;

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

private:
    void Close();
    bool _open = false;
    bool _silent = false;
    bool _subsystem = false;
    std::string _error;
};

} // namespace Engine
