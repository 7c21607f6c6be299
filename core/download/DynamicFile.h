#pragma once

#include "core/Event.h"

#include <string>

namespace Engine {
class WebRequest;
}

namespace Quarnix::Core {

/// A file that the download manager fetches once and keeps in its cache folder. Each kind of
/// file derives from it and reads the answer in `Load`.
class DynamicFile {
public:
    virtual ~DynamicFile() = default;

    /// Raised with the file every time `IsLoaded` is written.
    Event<DynamicFile&> Updated;

    bool IsLoaded() const { return _loaded; }
    void SetIsLoaded(bool loaded);

    /// Chosen by the requester; the manager keeps the file under this name in its folder.
    std::string FileName;
    /// Where the file is kept (set by the manager).
    std::string Path;

    /// Reads the answer of the fetch (from the remote address or from the cached copy).
    virtual void Load(const Engine::WebRequest& response) = 0;

private:
    bool _loaded = false;
};

} // namespace Quarnix::Core
