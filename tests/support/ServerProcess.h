#pragma once

#include "net/client/ServiceSettings.h"
#include "server/store/Store.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ZoltTest {

/// The real zolt-server, started on loopback with ports chosen by the system and its data in a
/// temporary folder (or the one given). Waits for its "ready" line (bounded) and stops it with
/// SIGTERM at the end.
class ServerProcess {
public:
    /// `extraArgs` are added to the command line; `dataDir` empty: a fresh temporary folder.
    explicit ServerProcess(std::vector<std::string> extraArgs = {}, std::filesystem::path dataDir = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    /// The path of the zolt-server of this build.
    static std::string Executable();

    Zolt::Online::ServiceSettings Settings() const;
    std::uint16_t IdentityPort() const { return _identityPort; }
    std::uint16_t BackendPort() const { return _backendPort; }
    std::uint16_t RelayPort() const { return _relayPort; }
    /// The port of /metrics and /healthz.
    std::uint16_t MetricsPort() const { return _metricsPort; }
    const std::filesystem::path& DataDir() const { return _dataDir; }
    pid_t Pid() const { return _child ? _child->Pid() : -1; }

    bool Running();
    /// SIGTERM, then waits (bounded) and answers the exit code (-1 when it had to be killed).
    int Stop();
    /// What the server wrote to stderr so far.
    std::string Log() const;
    /// Puts a value on a leaderboard straight into the server's store (clients cannot write one):
    /// for tests that need boards with players on them.
    void SetStatistic(const std::string& leaderboard, const std::string& playerId, std::int64_t value);
    /// The server's store, opened beside the server (for what a test looks up or seeds).
    Zolt::Server::Store& Store();

private:
    std::unique_ptr<TempFolder> _temp;
    std::filesystem::path _dataDir;
    std::filesystem::path _logFile;
    std::unique_ptr<ChildProcess> _child;
    std::uint16_t _identityPort = 0, _backendPort = 0, _relayPort = 0, _metricsPort = 0;
    std::string _storeSpec;
    std::unique_ptr<Zolt::Server::Store> _store;
};

} // namespace ZoltTest
