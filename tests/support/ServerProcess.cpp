/*
 * Runs a zolt-server as a ChildProcess and learns its ports from the address lines it prints
 * before "zolt-server ready". The constructor builds the command line, waits for that line and
 * parses the ones before it, so Settings and the port getters are filled in once it returns.
 * Standard error goes to _logFile, which Log reads again at each call. Store opens the same data
 * from the test's side.
 */
#include "support/ServerProcess.h"

#include "server/store/OpenStore.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace ZoltTest {

namespace {

// Reads the digits after the last colon, "host:7001" giving 7001, and answers 0 for a line without
// a colon.
std::uint16_t PortOf(const std::string& line) {
    auto colon = line.rfind(':');
    if (colon == std::string::npos) return 0;
    return static_cast<std::uint16_t>(std::stoi(line.substr(colon + 1)));
}

} // namespace

std::string ServerProcess::Executable() {
    return ZOLT_SERVER_PATH;
}

void ServerProcess::SetStatistic(const std::string& leaderboard, const std::string& playerId,
                                 std::int64_t value) {
    Store().SetStatistic(leaderboard, playerId, value);
}

Zolt::Server::Store& ServerProcess::Store() {
    // Opened at the first call and kept for later ones, with the data folder and the --store value
    // the server was started with; the value is empty when no --store was given.
    if (!_store) _store = Zolt::Server::OpenStore(_storeSpec, _dataDir, 1);
    return *_store;
}

ServerProcess::ServerProcess(std::vector<std::string> extraArgs, std::filesystem::path dataDir) {
    if (dataDir.empty()) {
        _temp = std::make_unique<TempFolder>();
        _dataDir = _temp->Path() / "data";
        _logFile = _temp->Path() / "server.log";
    } else {
        _dataDir = dataDir;
        // The log lies beside the given folder, not in it. Process id and clock keep the names
        // apart when several servers are started on the same folder.
        _logFile = dataDir.parent_path() /
                   ("server-" + std::to_string(::getpid()) + "-" +
                    std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".log");
    }
    std::vector<std::string> args = {Executable(), "--host", "127.0.0.1", "--data-dir", _dataDir.string()};
    // Ports chosen by the system, unless a test names its own (a server started again on them).
    for (const char* port : {"--identity-port", "--backend-port", "--relay-port"})
        if (std::find(extraArgs.begin(), extraArgs.end(), port) == extraArgs.end())
            args.insert(args.end(), {port, "0"});
    // Hashing at its cheapest keeps tests quick, unless a test names its own cost.
    if (std::find(extraArgs.begin(), extraArgs.end(), "--password-hash-cost") == extraArgs.end())
        args.insert(args.end(), {"--password-hash-cost", "minimum"});
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    // The value is the argument after "--store"; the second test keeps a "--store" in last place
    // from being read past the end.
    if (auto it = std::find(extraArgs.begin(), extraArgs.end(), "--store");
        it != extraArgs.end() && std::next(it) != extraArgs.end())
        _storeSpec = *std::next(it);

    // Reads the address lines until "ready", for at most 15 s in all.
    _child = std::make_unique<ChildProcess>(args, _logFile);
    bool ready = !_child
                      ->WaitForLine([](const std::string& l) { return l == "zolt-server ready"; },
                                    std::chrono::seconds(15))
                      .empty();
    std::string text;
    for (const std::string& line : _child->Lines())
        text += line + "\n";
    _child->CloseOutput();
    if (!ready) {
        // Stopped before Log is read, so the message also holds what the server wrote while
        // ending.
        Stop();
        throw std::runtime_error("zolt-server did not start: " + text + Log());
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Identity and backend lines have one more character after the port, which is cut off
        // first; the relay line ends with its port.
        if (line.rfind("zolt-server identity ", 0) == 0)
            _identityPort = PortOf(line.substr(0, line.size() - 1));
        if (line.rfind("zolt-server backend ", 0) == 0)
            _backendPort = PortOf(line.substr(0, line.size() - 1));
        if (line.rfind("zolt-server relay ", 0) == 0) _relayPort = PortOf(line);
        // Cuts the eight characters of "/metrics": "host:9100/metrics" becomes "host:9100", which
        // gives 9100. Without such a line the port stays 0.
        if (line.rfind("zolt-server metrics ", 0) == 0)
            _metricsPort = PortOf(line.substr(0, line.size() - std::string("/metrics").size()));
    }
}

ServerProcess::~ServerProcess() {
    Stop();
    // Only the log is removed here: a folder the test named keeps its data, so another server can
    // be started on it.
    if (!_temp) std::filesystem::remove(_logFile);
}

Zolt::Online::ServiceSettings ServerProcess::Settings() const {
    Zolt::Online::ServiceSettings s;
    s.Host = "127.0.0.1";
    s.IdentityPort = _identityPort;
    s.BackendPort = _backendPort;
    s.RelayPort = _relayPort;
    s.RequestTimeoutSeconds = 10;
    return s;
}

bool ServerProcess::Running() {
    return _child && _child->Running();
}

int ServerProcess::Stop() {
    return _child ? _child->Stop() : -1;
}

std::string ServerProcess::Log() const {
    std::ifstream in(_logFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace ZoltTest
