#pragma once

#include "server/backend/BackendService.h"
#include "server/identity/IdentityService.h"
#include "server/relay/RelayServer.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace Zolt::Server {

/// Everything zolt-server can be told, from its flags or its JSON settings file.
struct ServerOptions {
    std::string Host = "127.0.0.1";
    std::uint16_t IdentityPort = 7350;
    std::uint16_t BackendPort = 7351;
    std::uint16_t RelayPort = 7352;
    std::filesystem::path DataDir;
    std::string Store; ///< empty: SQLite in the data folder; see OpenStore
    int StoreConnections = 16;
    int HttpThreads = 32; ///< a keep-alive connection holds a thread until it has been idle 1 s
    std::size_t MaxRequestBytes = 65536;
    double BackendRate = 20;
    double BackendBurst = 40;
    bool Quiet = false;
    IdentitySettings Identity;
    BackendSettings Backend;
    RelaySettings Relay;
};

/// Reads the command line (and the settings file it names). Returns -1 to go on, otherwise the
/// exit code (0 after --help, 2 after a bad flag, with one readable line printed).
int ParseOptions(int argc, char** argv, ServerOptions& options);

} // namespace Zolt::Server
