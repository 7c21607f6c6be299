/*
 * Finds the zolt-server program on disk and launches it as a detached background process. Start
 * checks the address, the program and the data folder in turn, then prepares all text before it
 * forks twice: the first child exits at once, and the second redirects its output, records its
 * process id and becomes the server.
 */
#include "net/LocalServer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Zolt::Net {

// Judges the text alone, without a name lookup.
bool LocalServer::IsLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

// Follows the system's link to the running program, so the current directory plays no part. The
// path is empty when the link cannot be read, which Start reports as a missing server.
std::filesystem::path LocalServer::Executable() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    // Beside the game in a build folder; an installed game lives in .../games and its server in
    // .../bin.
    const std::filesystem::path beside = self.parent_path() / "zolt-server";
    // For a game at /usr/games/zolt this is /usr/bin/zolt-server.
    const std::filesystem::path installed = self.parent_path().parent_path() / "bin" / "zolt-server";
    // A server beside the game wins over the installed one. When neither exists the path beside is
    // returned, and Start names it in its error.
    if (self.parent_path().filename() == "games" && !std::filesystem::exists(beside, ec) &&
        std::filesystem::exists(installed, ec))
        return installed;
    return beside;
}

// A result of 0 means that the launch was handed over, not that the server answers yet; the caller
// learns that by connecting.
int LocalServer::Start(const Online::ServiceSettings& settings, const std::filesystem::path& dataDir,
                       std::string& error) {
    if (!IsLoopback(settings.Host)) {
        error = "the server " + settings.Host + " is not on this machine";
        return -1;
    }
    std::filesystem::path exe = Executable();
    if (exe.empty() || ::access(exe.c_str(), X_OK) != 0) {
        error = "no zolt-server beside the game (" + exe.string() + ")";
        return -1;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        error = "cannot make the server's folder " + dataDir.string() + ": " + ec.message();
        return -1;
    }
    std::vector<std::string> args = {exe.string(),
                                     "--host",
                                     settings.Host == "localhost" ? "127.0.0.1" : settings.Host,
                                     "--identity-port",
                                     std::to_string(settings.IdentityPort),
                                     "--backend-port",
                                     std::to_string(settings.BackendPort),
                                     "--relay-port",
                                     std::to_string(settings.RelayPort),
                                     "--title-id",
                                     settings.TitleId,
                                     "--app-id",
                                     settings.RealtimeAppId,
                                     "--cloud-id",
                                     settings.CloudId,
                                     "--data-dir",
                                     dataDir.string(),
                                     "--quiet"};
    // These pointers lead into the strings of args, which must not change until execv. The list
    // and the two paths below are built before the fork, because the child must not allocate
    // memory.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string logPath = (dataDir / "zolt-server.log").string();
    std::string pidPath = (dataDir / "zolt-server.pid").string();

    pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("cannot start zolt-server: ") + std::strerror(errno);
        return -1;
    }
    if (pid == 0) {
        // A session of its own: the server neither gets the game's signals nor its terminal, and
        // the grandchild is adopted by init so that it is never left a zombie of the game.
        ::setsid();
        // _exit skips the exit handlers and buffers copied from the game, which belong to the
        // parent.
        if (::fork() != 0) ::_exit(0);
        int in = ::open("/dev/null", O_RDONLY);
        int out = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (in >= 0) ::dup2(in, 0);
        if (out >= 0) {
            ::dup2(out, 1);
            ::dup2(out, 2);
        }
        // Closes inherited descriptors 3 to 255, so that the server does not hold the game's files
        // and sockets open.
        for (int fd = 3; fd < 256; ++fd)
            ::close(fd);
        // Only async-signal-safe calls after a fork of a program with threads.
        char digits[24];
        // The digits come out last first: process 4711 gives "1174", which the next loop turns
        // round. At most 23 digits leave room for the newline in text.
        int n = 0;
        for (long v = static_cast<long>(::getpid()); v > 0 && n < 23; v /= 10)
            digits[n++] = static_cast<char>('0' + v % 10);
        char text[25];
        for (int i = 0; i < n; ++i)
            text[i] = digits[n - 1 - i];
        text[n] = '\n';
        // execv keeps the process id, so the number written here is the server's own.
        if (int pf = ::open(pidPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600); pf >= 0) {
            (void)!::write(pf, text, static_cast<size_t>(n + 1));
            ::close(pf);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // Collects only the first child, which exits right after its fork, so the game does not wait
    // for the server's lifetime.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return 0;
}

} // namespace Zolt::Net
