#pragma once

#include "server/backend/BackendService.h"
#include "server/identity/IdentityService.h"
#include "server/relay/RelayServer.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Zolt::Server {

/// Everything zolt-server can be told, from its flags or its JSON settings file.
struct ServerOptions {
    std::string Host = "127.0.0.1";
    std::uint16_t IdentityPort = 7350;
    std::uint16_t BackendPort = 7351;
    std::uint16_t RelayPort = 7352;
    std::filesystem::path DataDir;
    bool RunIdentity = true; ///< --role: the services this process runs
    bool RunBackend = true;
    bool RunRelay = true;
    bool RunVerifier = true;           ///< re-plays the replays of matches against the computer
    std::filesystem::path SecretsFile; ///< empty: the environment, or (one process) the data folder
    int MetricsPort = 0;               ///< /metrics and /healthz (0: the system picks one)
    std::string Directory;             ///< redis://HOST:PORT of the room directory, empty: none
    std::string PublicIdentityUrl;     ///< what clients reach the sign-in provider at (the load balancer)
    std::string PublicBackendUrl;
    std::string RelayAddress; ///< "host:port" clients reach this relay at
    std::string RelayId;      ///< this relay's name in the directory
    std::string Store;        ///< empty: SQLite in the data folder; see OpenStore
    int StoreConnections = 16;
    int HttpThreads = 32;          ///< handler threads of each HTTP service (idle connections take none)
    std::size_t HttpQueue = 1024;  ///< requests waiting for a handler thread; beyond it 503
    double HttpHeadTimeout = 10;   ///< seconds from a request's first byte to the end of its head
    double HttpIdleTimeout = 60;   ///< seconds a keep-alive connection may wait between requests
    double HttpMinBodyRate = 4096; ///< bytes a second a request body must come at least
    int HttpMaxConnectionsPerAddress = 256;
    int HttpMaxConnections = 20000;
    std::vector<std::string> TrustedProxies; ///< load balancers whose X-Forwarded-For is believed
    std::size_t MaxRequestBytes = 65536;
    double BackendRate = 20;
    double BackendBurst = 40;
    bool Quiet = false;
    int VerifyWorkers = 2;               ///< re-plays at once (each a child process)
    double VerifyTimeLimit = 120;        ///< seconds one re-play may take
    std::filesystem::path ReplayChecker; ///< empty: the one installed or built beside zolt-server
    IdentitySettings Identity;
    BackendSettings Backend;
    RelaySettings Relay;
};

/// Whether this process is one of several: a PostgreSQL store, a directory or not every role. Such
/// a process must read its keys from the shared secrets (file or environment).
bool InCluster(const ServerOptions& options);

/// Reads the command line (and the settings file it names). Returns -1 to go on, otherwise the
/// exit code (0 after --help, 2 after a bad flag, with one readable line printed).
int ParseOptions(int argc, char** argv, ServerOptions& options);

} // namespace Zolt::Server
