/*
 * Runs PostgreSQL and Redis for tests, on loopback ports from FreeLoopbackPort. RunProgram runs
 * PostgreSQL's tools one at a time and waits for each, while Redis stays a direct child held in a
 * ChildProcess. PostgresProcess creates its cluster in a temporary folder, starts it, and then
 * hands out databases by URL. StoreArgs ties this together: it takes a new database from the
 * shared TestPostgres server and returns the options that point a server at it.
 */
#include "support/ServiceProcess.h"

#include "support/FreePort.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ZoltTest {

// Blocks until the program ends and answers its exit code. -1 stands for an unknown user, a failed
// fork or wait, or an end by signal; 126 for a user that could not be switched to, 127 for a
// program that could not be executed. args[0] must be a path, since execv does not search PATH.
int RunProgram(const std::vector<std::string>& args, const std::string& logFile, const std::string& user) {
    uid_t uid = 0;
    gid_t gid = 0;
    // Changing user takes root, so for other callers `user` has no effect and the program runs as
    // the caller.
    bool switchUser = !user.empty() && ::geteuid() == 0;
    if (switchUser) {
        passwd* pw = ::getpwnam(user.c_str());
        if (!pw) return -1;
        uid = pw->pw_uid;
        gid = pw->pw_gid;
    }
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0) ::dup2(null, 0);
        if (log >= 0) {
            ::dup2(log, 1);
            ::dup2(log, 2);
        }
        // The order matters: groups and group id are changed while the process is still root,
        // because after setuid it may no longer do so.
        if (switchUser && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(126);
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

/// The newest PostgreSQL of Debian's packages: /usr/lib/postgresql/N/bin.
std::string PostgresBin() {
    std::string best;
    int bestVersion = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
        // Versions are compared as numbers, so 16 beats 9, which as text would sort last. A name
        // that does not start with a number gives 0 and is passed over.
        int version = std::atoi(entry.path().filename().c_str());
        if (version > bestVersion && std::filesystem::exists(entry.path() / "bin/initdb")) {
            bestVersion = version;
            best = (entry.path() / "bin").string();
        }
    }
    if (best.empty()) throw std::runtime_error("PostgreSQL is not installed (scripts/bootstrap installs it)");
    return best;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

PostgresProcess::PostgresProcess() : _bin(PostgresBin()) {
    // PostgreSQL refuses to run as root, so root hands the work to "nobody". For other callers
    // _user stays empty and the tools run as the caller.
    if (::geteuid() == 0) {
        _user = "nobody";
        passwd* pw = ::getpwnam(_user.c_str());
        if (!pw) throw std::runtime_error("no user nobody to run PostgreSQL as");
        // initdb creates "db" in this folder and the server writes its log there, both as that
        // user, so the folder must belong to it first.
        if (::chown(_temp.Path().c_str(), pw->pw_uid, pw->pw_gid) != 0)
            throw std::runtime_error("cannot hand the PostgreSQL folder to nobody");
    }
    std::string log = (_temp / "setup.log").string();
    // "-A trust" lets the role zolt in without a password, which the URLs of NewDatabase and its
    // createdb call rely on.
    if (RunProgram({Bin("initdb"), "-D", (_temp / "db").string(), "-U", "zolt", "-A", "trust", "--no-sync",
                    "-E", "UTF8", "--locale=C"},
                   log, _user) != 0)
        throw std::runtime_error("initdb failed: " + ReadFile(log));
    // Chosen once and kept, so URLs handed out earlier still fit after Restart.
    _port = FreeLoopbackPort(SOCK_STREAM);
    Start();
}

PostgresProcess::~PostgresProcess() {
    // "immediate" skips the orderly shutdown, as the data is not used again. "-w" waits for the
    // end, so the server is down before _temp is destroyed.
    RunProgram({Bin("pg_ctl"), "-D", (_temp / "db").string(), "-m", "immediate", "-w", "stop"},
               (_temp / "setup.log").string(), _user);
}

std::string PostgresProcess::Bin(const std::string& program) const {
    return _bin + "/" + program;
}

void PostgresProcess::Start() {
    // One string, which pg_ctl passes on to the server. "-F" turns fsync off, and the socket goes
    // into the temporary folder, where the server's user may write.
    std::string options =
        "-F -c listen_addresses=127.0.0.1 -c unix_socket_directories=" + _temp.Path().string() + " -p " +
        std::to_string(_port) + " -c max_connections=200 -c shared_buffers=16MB";
    std::string log = (_temp / "setup.log").string();
    if (RunProgram({Bin("pg_ctl"), "-D", (_temp / "db").string(), "-l", (_temp / "server.log").string(), "-w",
                    "-t", "30", "-o", options, "start"},
                   log, _user) != 0)
        throw std::runtime_error("PostgreSQL did not start: " + ReadFile(log) + Log());
}

void PostgresProcess::Restart() {
    // "fast" drops the clients but shuts down in order, so the databases are there again after
    // Start.
    RunProgram({Bin("pg_ctl"), "-D", (_temp / "db").string(), "-m", "fast", "-w", "stop"},
               (_temp / "setup.log").string(), _user);
    Start();
}

std::string PostgresProcess::NewDatabase() {
    // The counter goes up first, so the names run test1, test2 and so on, with no repeats within
    // one server.
    std::string name = "test" + std::to_string(++_databases);
    std::string log = (_temp / "setup.log").string();
    if (RunProgram({Bin("createdb"), "-h", "127.0.0.1", "-p", std::to_string(_port), "-U", "zolt", name},
                   log) != 0)
        throw std::runtime_error("createdb failed: " + ReadFile(log));
    return "postgresql://zolt@127.0.0.1:" + std::to_string(_port) + "/" + name;
}

std::string PostgresProcess::Log() const {
    return ReadFile(_temp / "server.log");
}

PostgresProcess& TestPostgres() {
    // Built at the first call, so a run that never asks for PostgreSQL starts none; destroyed, and
    // so stopped, when the test program exits.
    static std::unique_ptr<PostgresProcess> server = std::make_unique<PostgresProcess>();
    return *server;
}

std::string TestSecretsFile() {
    static TempFolder folder;
    static bool written = false;
    if (!written) {
        folder.Write(
            "secrets.json",
            R"({"RealtimeTokenKey": "5a6f6c7420746573742073656372657473206f6e6c792c206e65766572210000"})"
            "\n");
        written = true;
    }
    return (folder / "secrets.json").string();
}

std::vector<std::string> StoreArgs(const std::string& engine) {
    // Two calls give two databases. To start a second server on the same data, keep the first
    // result and pass it again.
    if (engine == "postgresql")
        return {"--store", TestPostgres().NewDatabase(), "--secrets", TestSecretsFile()};
    return {};
}

RedisProcess::RedisProcess() {
    _port = FreeLoopbackPort(SOCK_STREAM);
    _child = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/redis-server", "--port", std::to_string(_port), "--bind",
                                 "127.0.0.1", "--save", "", "--appendonly", "no", "--dir",
                                 _temp.Path().string()},
        _temp / "redis.err");
    // WaitForLine answers an empty string both at the time limit and when the output ends, so an
    // early exit of redis-server is noticed without waiting 15 s.
    bool ready = !_child
                      ->WaitForLine(
                          [](const std::string& l) { return l.find("Ready to accept") != std::string::npos; },
                          std::chrono::seconds(15))
                      .empty();
    _child->CloseOutput();
    if (!ready) throw std::runtime_error("redis-server did not start");
}

RedisProcess::~RedisProcess() {
    _child->Stop();
}

} // namespace ZoltTest
