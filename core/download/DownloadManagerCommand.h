#pragma once

#include "core/StateCommand.h"
#include "core/download/DynamicFile.h"

#include "engine/Routine.h"

#include <memory>
#include <string>

namespace Engine {
class WebRequest;
}

namespace Quarnix::Core {

/// Fetches one file for the download manager: from the cache folder when a copy is kept there,
/// otherwise from the address that `Download()` names (a concrete command per kind of file).
/// Arguments: the file, then optionally the seconds a fetch may take before it counts as failed.
class DownloadManagerCommand : public StateCommand {
public:
    /// A fetch that has not answered after this many seconds of real time fails.
    static constexpr float kDefaultTimeoutSeconds = 30;

    DynamicFile* File() const { return _file.get(); }

protected:
    void OnStart(const Args& args) override;
    void OnReleaseResources() override;

    /// Starts the fetch from the remote address, normally by `StartRoutine(LoadURL(address))`.
    virtual void Download() = 0;

    /// Loads the kept copy at `path`.
    Engine::Routine LoadFile(std::string path);
    /// Fetches `url` into the file; finishes the command with the outcome.
    Engine::Routine LoadURL(std::string url);

    std::shared_ptr<DynamicFile> _file;
    std::shared_ptr<Engine::WebRequest> _www;

private:
    void Store(const Engine::WebRequest& response);

    float _timeout = kDefaultTimeoutSeconds;
};

} // namespace Quarnix::Core
