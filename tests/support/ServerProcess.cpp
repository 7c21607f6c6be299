#include "support/ServerProcess.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ZoltTest {

namespace {

std::uint16_t PortOf(const std::string& line) {
    auto colon = line.rfind(':');
    if (colon == std::string::npos) return 0;
    return static_cast<std::uint16_t>(std::stoi(line.substr(colon + 1)));
}

} // namespace

std::string ServerProcess::Executable() {
    return ZOLT_SERVER_PATH;
}

ServerProcess::ServerProcess(std::vector<std::string> extraArgs, std::filesystem::path dataDir) {
    if (dataDir.empty()) {
        _temp = std::make_unique<TempFolder>();
        _dataDir = _temp->Path() / "data";
        _logFile = _temp->Path() / "server.log";
    } else {
        _dataDir = dataDir;
        _logFile = dataDir.parent_path() /
                   ("server-" + std::to_string(::getpid()) + "-" +
                    std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".log");
    }
    std::vector<std::string> args = {
        Executable(),   "--host", "127.0.0.1",  "--identity-port", "0", "--backend-port", "0",
        "--relay-port", "0",      "--data-dir", _dataDir.string()};
    // Hashing at its cheapest keeps tests quick, unless a test names its own cost.
    if (std::find(extraArgs.begin(), extraArgs.end(), "--password-hash-cost") == extraArgs.end())
        args.insert(args.end(), {"--password-hash-cost", "minimum"});
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());

    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
    _pid = ::fork();
    if (_pid < 0) throw std::runtime_error("fork failed");
    if (_pid == 0) {
        int log = ::open(_logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out[1], 1);
        if (log >= 0) ::dup2(log, 2);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);

    // Read the address lines until "ready", waiting on the pipe for at most 15 s in all.
    std::string text;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    bool ready = false;
    while (!ready && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0) continue;
        char buffer[512];
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        ready = text.find("zolt-server ready\n") != std::string::npos;
    }
    ::close(out[0]);
    if (!ready) {
        Stop();
        throw std::runtime_error("zolt-server did not start: " + text + Log());
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("zolt-server identity ", 0) == 0)
            _identityPort = PortOf(line.substr(0, line.size() - 1));
        if (line.rfind("zolt-server backend ", 0) == 0)
            _backendPort = PortOf(line.substr(0, line.size() - 1));
        if (line.rfind("zolt-server relay ", 0) == 0) _relayPort = PortOf(line);
    }
}

ServerProcess::~ServerProcess() {
    Stop();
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
    if (_pid <= 0) return false;
    int status = 0;
    pid_t r = ::waitpid(_pid, &status, WNOHANG);
    if (r == 0) return true;
    if (r == _pid) _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    _pid = -1;
    return false;
}

int ServerProcess::Stop() {
    if (_pid <= 0) return _exitCode;
    ::kill(_pid, SIGTERM);
    // Waits on the process's own descriptor, which turns readable when it ends (bounded).
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, _pid, 0));
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        ::poll(&p, 1, 10000);
        ::close(pidfd);
    }
    int status = 0;
    if (::waitpid(_pid, &status, pidfd >= 0 ? WNOHANG : 0) == _pid) {
        _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        _pid = -1;
        return _exitCode;
    }
    ::kill(_pid, SIGKILL);
    ::waitpid(_pid, nullptr, 0);
    _pid = -1;
    _exitCode = -1;
    return _exitCode;
}

std::string ServerProcess::Log() const {
    std::ifstream in(_logFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace ZoltTest
