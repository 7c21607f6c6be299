#pragma once

#include "net/client/ServiceSettings.h"

#include <filesystem>
#include <string>

namespace Zolt::Net {

/// The zolt-server of this build, started by the game when its settings name a loopback server
/// that does not answer. The server runs on in the background after the game quits, so that a
/// second game on the same machine finds it; its process id is written to "zolt-server.pid" in
/// its data folder.
class LocalServer {
public:
    /// Whether `host` names this machine (127.x.x.x, ::1 or localhost).
    static bool IsLoopback(const std::string& host);
    /// The zolt-server beside the running program.
    static std::filesystem::path Executable();
    /// Starts the server on the settings' address and ports with its data under `dataDir`.
    /// Answers 0, or -1 with the reason in `error`. Never starts one for an address
    /// that is not loopback.
    static int Start(const Online::ServiceSettings& settings, const std::filesystem::path& dataDir,
                     std::string& error);
};

} // namespace Zolt::Net
